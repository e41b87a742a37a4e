// The fake's GDI: device contexts, bitmaps and palettes as tracked objects,
// so that tests can check that a capture releases everything it obtained.
#include <algorithm>
#include <cstring>

#include "fake/fake_platform.h"
#include "platform/win32_values.h"

namespace morvish::fake {

namespace {

// Reads a little-endian 32-bit signed value from four bytes, the layout of a bitmap info header's
// fields; getDIBits reads the width at offset 4 and the height at offset 8 with it.
std::int32_t readInt32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                     static_cast<std::uint32_t>(p[2]) << 16 |
                                     static_cast<std::uint32_t>(p[3]) << 24);
}

// Writes v as four little-endian bytes; getDIBits uses it for the header's image size field at
// offset 20.
void writeUint32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

// Takes handles from the same counter as snapshots, so a GDI handle and a snapshot handle never
// coincide; the object stays in gdiObjects_ until releaseDC, deleteDC or deleteObject erases it.
Handle FakePlatform::newGdiObject(GdiObject object) {
    const Handle handle = nextHandle_++;
    gdiObjects_[handle] = std::move(object);
    return handle;
}

// Null for a handle that was never issued or is already released, so every GDI entry below treats
// stale handles as failures.
FakePlatform::GdiObject* FakePlatform::gdi(Handle handle) {
    auto it = gdiObjects_.find(handle);
    return it == gdiObjects_.end() ? nullptr : &it->second;
}

// Counts everything except the stock objects the constructor creates, so a test can expect zero
// once a capture has released all it obtained.
std::size_t FakePlatform::liveGdiObjects() const {
    return static_cast<std::size_t>(std::count_if(gdiObjects_.begin(), gdiObjects_.end(), [](const auto& entry) {
        return entry.second.kind != GdiKind::Stock;
    }));
}

// Any DC other than a window DC reads the screen picture; a window DC reads its window's picture,
// sized by the outer rectangle, or nothing when the window has since been removed, so a copy from
// it gives black.
FakePlatform::PixelSource FakePlatform::pixelSource(const GdiObject& sourceDC) const {
    if (sourceDC.kind != GdiKind::WindowDC) return {&screenPixels, screenWidth, screenHeight};
    const FakeWindow* w = find(sourceDC.window);
    if (w == nullptr) return {nullptr, 0, 0};
    return {&w->pixels, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
}

// Coordinates outside the size and pixel vectors shorter than width times height both give 0
// (black). With width 4, the pixel (1, 2) is at index 2 * 4 + 1 = 9.
std::uint32_t FakePlatform::PixelSource::at(int x, int y) const {
    if (pixels == nullptr || x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    return index < pixels->size() ? (*pixels)[index] : 0;
}

// An unknown window gives 0; the new DC starts with no bitmap and with the stock palette selected.
Handle FakePlatform::getWindowDC(WindowHandle window) {
    record("GetWindowDC", {window});
    if (find(window) == nullptr) return 0;
    return newGdiObject({GdiKind::WindowDC, window, 0, stockPalette_, 0, 0, {}});
}

// A zero window stands for the whole screen, as with GetDC(NULL); any other window must exist.
Handle FakePlatform::getDC(WindowHandle window) {
    record("GetDC", {window});
    if (window != 0 && find(window) == nullptr) return 0;
    return newGdiObject({window == 0 ? GdiKind::ScreenDC : GdiKind::WindowDC, window, 0, stockPalette_, 0, 0, {}});
}

// Only window and screen DCs are released here; a memory DC passed in returns 0 and stays live,
// which liveGdiObjects then counts. The window argument is recorded but not compared with the DC's
// window.
int FakePlatform::releaseDC(WindowHandle window, Handle dc) {
    record("ReleaseDC", {window, dc});
    GdiObject* object = gdi(dc);
    if (object == nullptr || (object->kind != GdiKind::WindowDC && object->kind != GdiKind::ScreenDC)) return 0;
    gdiObjects_.erase(dc);
    return 1;
}

bool FakePlatform::getWindowRect(WindowHandle window, Rect& rect) {
    record("GetWindowRect", {window});
    const FakeWindow* w = find(window);
    if (w == nullptr) return false;
    rect = w->rect;
    return true;
}

// The screen's size comes from screenWidth and screenHeight, so tests that resize the screen need
// not touch systemMetrics.
int FakePlatform::getSystemMetrics(int index) {
    record("GetSystemMetrics", {index});
    if (index == win32::SM_CXSCREEN) return screenWidth;
    if (index == win32::SM_CYSCREEN) return screenHeight;
    const auto metric = systemMetrics.find(index);
    return metric == systemMetrics.end() ? 0 : metric->second;
}

// The source DC is not checked. The memory DC starts with the 1x1 stock bitmap selected, so BitBlt
// into it fails until an object of kind Bitmap is selected.
Handle FakePlatform::createCompatibleDC(Handle dc) {
    record("CreateCompatibleDC", {dc});
    return newGdiObject({GdiKind::MemoryDC, 0, stockBitmap_, stockPalette_, 0, 0, {}});
}

// A zero width or height is accepted and gives an empty bitmap; every pixel starts black.
Handle FakePlatform::createCompatibleBitmap(Handle dc, int width, int height) {
    record("CreateCompatibleBitmap", {dc, width, height});
    if (gdi(dc) == nullptr || width < 0 || height < 0) return 0;
    GdiObject bitmap{GdiKind::Bitmap, 0, 0, 0, width, height, {}};
    bitmap.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    return newGdiObject(std::move(bitmap));
}

// Any live object is accepted whatever its kind; the previous selection is returned so the caller
// can put it back, e.g. the stock bitmap on a memory DC. An unknown handle on either side gives 0.
Handle FakePlatform::selectObject(Handle dc, Handle object) {
    record("SelectObject", {dc, object});
    GdiObject* target = gdi(dc);
    GdiObject* selected = gdi(object);
    if (target == nullptr || selected == nullptr) return 0;
    const Handle previous = target->selectedBitmap;
    target->selectedBitmap = object;
    return previous;
}

// Copies pixel by pixel from the source DC's picture into the bitmap selected into the
// destination; the raster operation is only recorded, so every call acts as a plain copy. Target
// pixels outside the bitmap are skipped and source pixels outside the picture read as black: with
// x = -2 and width 5, columns 0 to 2 receive sourceX + 2 to sourceX + 4.
bool FakePlatform::bitBlt(Handle destination, int x, int y, int width, int height, Handle source, int sourceX,
                          int sourceY, std::uint32_t rasterOperation) {
    record("BitBlt", {destination, x, y, width, height, source, sourceX, sourceY,
                      static_cast<std::intptr_t>(rasterOperation)});
    GdiObject* target = gdi(destination);
    GdiObject* from = gdi(source);
    if (target == nullptr || from == nullptr) return false;
    GdiObject* bitmap = gdi(target->selectedBitmap);
    if (bitmap == nullptr || bitmap->kind != GdiKind::Bitmap) return false;
    const PixelSource pixels = pixelSource(*from);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const int tx = x + column;
            const int ty = y + row;
            if (tx < 0 || ty < 0 || tx >= bitmap->width || ty >= bitmap->height) continue;
            bitmap->pixels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(bitmap->width) +
                           static_cast<std::size_t>(tx)] = pixels.at(sourceX + column, sourceY + row);
        }
    }
    return true;
}

// Stock objects count too, so the stock bitmap reports 1x1; only width and height are filled in.
int FakePlatform::getObjectA(Handle bitmap, BitmapObject& object) {
    record("GetObjectA", {bitmap});
    GdiObject* found = gdi(bitmap);
    if (found == nullptr || (found->kind != GdiKind::Bitmap && found->kind != GdiKind::Stock)) return 0;
    object.width = found->width;
    object.height = found->height;
    return 24;  // sizeof(BITMAP) on 32-bit Windows
}

// Only memory DCs are deleted here; window and screen DCs go through releaseDC.
bool FakePlatform::deleteDC(Handle dc) {
    record("DeleteDC", {dc});
    GdiObject* object = gdi(dc);
    if (object == nullptr || object->kind != GdiKind::MemoryDC) return false;
    gdiObjects_.erase(dc);
    return true;
}

bool FakePlatform::deleteObject(Handle object) {
    record("DeleteObject", {object});
    GdiObject* found = gdi(object);
    if (found == nullptr) return false;
    if (found->kind == GdiKind::Stock) return true;  // deleting a stock object is harmless, as on Windows
    // DCs are refused, so deleteDC and releaseDC stay the only ways to free them.
    if (found->kind != GdiKind::Bitmap && found->kind != GdiKind::Palette) return false;
    gdiObjects_.erase(object);
    return true;
}

// Only these three capability indices are answered; any other gives 0.
int FakePlatform::getDeviceCaps(Handle dc, int index) {
    record("GetDeviceCaps", {dc, index});
    if (index == win32::RASTERCAPS) return paletteDisplay ? win32::RC_PALETTE : 0;
    if (index == win32::LOGPIXELSX || index == win32::LOGPIXELSY) return logPixels;
    return 0;
}

// The system palette is a grey ramp: entry i holds start + i in red, green and blue, cut to a
// byte, so start 250 with count 10 gives 250 to 255 and then 0 to 3. All count entries are
// reported even with a null buffer.
std::uint32_t FakePlatform::getSystemPaletteEntries(Handle dc, std::uint32_t start, std::uint32_t count,
                                                    PaletteEntry* entries) {
    record("GetSystemPaletteEntries", {dc, static_cast<std::intptr_t>(start), static_cast<std::intptr_t>(count)});
    for (std::uint32_t i = 0; entries != nullptr && i < count; ++i) {
        entries[i] = {static_cast<std::uint8_t>(start + i), static_cast<std::uint8_t>(start + i),
                      static_cast<std::uint8_t>(start + i), 0};
    }
    return count;
}

// The entries are ignored; only a Palette object is made, and deleteObject frees it.
Handle FakePlatform::createPalette(std::uint16_t version, std::uint16_t count, const PaletteEntry*) {
    record("CreatePalette", {version, count});
    return newGdiObject({GdiKind::Palette, 0, 0, 0, 0, 0, {}});
}

Handle FakePlatform::getStockObject(int index) {
    record("GetStockObject", {index});
    // Only DEFAULT_PALETTE is known, and it is the same palette every new DC starts with.
    return index == win32::DEFAULT_PALETTE ? stockPalette_ : 0;
}

// Works like selectObject for the palette slot; the previous palette is returned so it can be
// restored.
Handle FakePlatform::selectPalette(Handle dc, Handle palette, bool forceBackground) {
    record("SelectPalette", {dc, palette, forceBackground ? 1 : 0});
    GdiObject* target = gdi(dc);
    if (target == nullptr || gdi(palette) == nullptr) return 0;
    const Handle previous = target->selectedPalette;
    target->selectedPalette = palette;
    return previous;
}

// Always reports that no entries were mapped.
std::uint32_t FakePlatform::realizePalette(Handle dc) {
    record("RealizePalette", {dc});
    return 0;
}

// Works in two passes like the real call: with bits null it only fills the header's image size,
// and with bits it writes 24-bit rows. Width and height are read back from the caller's header,
// not from the bitmap, and the rows are 24-bit whatever the header asks for.
int FakePlatform::getDIBits(Handle dc, Handle bitmap, std::uint32_t startScan, std::uint32_t scanLines,
                            std::uint8_t* bits, std::uint8_t* bitmapInfo, std::uint32_t usage) {
    record("GetDIBits", {dc, bitmap, static_cast<std::intptr_t>(startScan), static_cast<std::intptr_t>(scanLines),
                         bits == nullptr ? 0 : 1, static_cast<std::intptr_t>(usage)});
    GdiObject* source = gdi(bitmap);
    if (gdi(dc) == nullptr || source == nullptr || source->kind != GdiKind::Bitmap || bitmapInfo == nullptr) return 0;
    const std::int32_t width = readInt32(bitmapInfo + 4);
    const std::int32_t height = readInt32(bitmapInfo + 8);
    // Rows are padded to a multiple of four bytes: width 5 needs 15 bytes and gets (120 + 31) / 32
    // * 4 = 16; width 4 gets exactly 12.
    const std::size_t stride = ((static_cast<std::size_t>(width) * 24 + 31) / 32) * 4;
    if (bits == nullptr) {
        // With width 5 and height 3 the size is 16 * 3 = 48; with reportSizeImage off it is 0, for
        // callers that work the size out themselves.
        writeUint32(bitmapInfo + 20, reportSizeImage ? static_cast<std::uint32_t>(stride * static_cast<std::size_t>(height)) : 0);
        return 1;
    }
    // The failure switch acts only on the second pass, so the size query still succeeds.
    if (getDIBitsFails) return 0;
    // Bottom-up rows of blue, green, red.
    for (std::uint32_t line = startScan; line < startScan + scanLines && line < static_cast<std::uint32_t>(height);
         ++line) {
        const int y = height - 1 - static_cast<int>(line);
        std::uint8_t* row = bits + static_cast<std::size_t>(line) * stride;
        std::memset(row, 0, stride);
        for (int x = 0; x < width; ++x) {
            std::uint32_t colour = 0;
            // A header larger than the bitmap leaves the extra pixels black.
            if (x < source->width && y < source->height) {
                colour = source->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(source->width) +
                                        static_cast<std::size_t>(x)];
            }
            // Colour values keep red in the low byte and blue in bits 16 to 23, so the first byte
            // of each triple, blue, takes colour >> 16.
            row[3 * x] = static_cast<std::uint8_t>(colour >> 16);
            row[3 * x + 1] = static_cast<std::uint8_t>(colour >> 8);
            row[3 * x + 2] = static_cast<std::uint8_t>(colour);
        }
    }
    // Gives back the requested scanLines even when fewer lines fell inside the height.
    return static_cast<int>(scanLines);
}

}  // namespace morvish::fake
