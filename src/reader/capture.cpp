// The capture: copy the window's pixels into a bitmap with BitBlt, convert that
// bitmap to 24 bits per pixel with GetDIBits, and wrap the result in a BMP
// file header. Every GDI object is owned by a guard from the moment it exists.
// GetDIBits writes straight into the file's buffer, behind room for the file
// header, so the pixels are written once. Only a palette display's conversion
// depends on the device context it is given: there it goes through the
// screen's context with the system palette selected, after a call that has
// GDI complete the header. Elsewhere the memory context the copy was made in
// converts, with the header as written here: getting the screen's context
// costs a Wine process a trip to the server and its X connection (about 4 ms
// of the time to the first click), and the header call as much again.
#include "reader/capture.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <utility>

#include "platform/literal_steps.h"
#include "platform/win32_values.h"
#include "reader/bmp_layout.h"

namespace morvish {

namespace {

constexpr std::uint16_t kLogPaletteVersion = 0x300;
constexpr std::uint16_t kSystemPaletteEntries = 255;  // entries 0 to 254
constexpr std::uint16_t kCaptureDepth = 24;

// Runs a release step when the scope ends, on whichever path leaves it.
template <typename Release>
class OnExit {
public:
    explicit OnExit(Release release) : release_(std::move(release)) {}
    ~OnExit() { release_(); }
    OnExit(const OnExit&) = delete;
    OnExit& operator=(const OnExit&) = delete;

private:
    Release release_;
};

struct Source {
    Handle dc = 0;  // 0: nothing to capture
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The device context to copy from and the size of the block to copy: the
// window's outer rectangle as measured, or asked for here when not given. A
// rectangle that could not be had has no area.
Source openSource(Platform& platform, WindowHandle window, const std::optional<Rect>* measured) {
    if (window == 0) {
        const Handle screen = platform.getDC(0);
        return {screen, platform.getSystemMetrics(win32::SM_CXSCREEN), platform.getSystemMetrics(win32::SM_CYSCREEN)};
    }
    if (!platform.isWindow(window)) return {};
    const Handle dc = platform.getWindowDC(window);
    Rect rect;
    if (measured == nullptr) {
        platform.getWindowRect(window, rect);
    } else if (measured->has_value()) {
        rect = **measured;
    }
    return {dc, rect.right - rect.left, rect.bottom - rect.top};
}

// A new bitmap holding a copy of the width x height block at the source's
// top-left corner, made in `memoryDC`; 0 when GDI refuses. The bitmap is left
// selected nowhere, as GetDIBits wants it.
Handle copyToBitmap(Platform& platform, Handle memoryDC, Handle source, std::int32_t width, std::int32_t height) {
    const Handle bitmap = platform.createCompatibleBitmap(source, width, height);
    if (bitmap == 0) return 0;
    const Handle previous = platform.selectObject(memoryDC, bitmap);
    platform.bitBlt(memoryDC, 0, 0, width, height, source, 0, 0, win32::SRCCOPY);
    platform.selectObject(memoryDC, previous);
    return bitmap;
}

struct ConversionPalette {
    Handle handle = 0;
    bool created = false;  // ours to delete; a stock palette is not
};

bool isPaletteDisplay(Platform& platform, Handle screen) {
    return (platform.getDeviceCaps(screen, win32::RASTERCAPS) & win32::RC_PALETTE) != 0;
}

// On a palette display, a logical palette of the system palette's entries;
// otherwise the stock default palette.
ConversionPalette conversionPalette(Platform& platform, Handle screen, bool paletteDisplay) {
    if (paletteDisplay) {
        std::array<PaletteEntry, kSystemPaletteEntries> entries{};
        platform.getSystemPaletteEntries(screen, 0, kSystemPaletteEntries, entries.data());
        const Handle created = platform.createPalette(kLogPaletteVersion, kSystemPaletteEntries, entries.data());
        if (created != 0) return {created, true};
    }
    return {platform.getStockObject(win32::DEFAULT_PALETTE), false};
}

std::array<std::uint8_t, bmp::kInfoHeaderSize> infoHeader24(std::int32_t width, std::int32_t height) {
    std::array<std::uint8_t, bmp::kInfoHeaderSize> header{};
    writeLe32(header.data() + bmp::kHeaderSizeAt, bmp::kInfoHeaderSize);
    writeLe32(header.data() + bmp::kWidthAt, static_cast<std::uint32_t>(width));
    writeLe32(header.data() + bmp::kHeightAt, static_cast<std::uint32_t>(height));
    writeLe16(header.data() + bmp::kPlanesAt, 1);
    writeLe16(header.data() + bmp::kBitCountAt, kCaptureDepth);
    return header;
}

// `lead` spare bytes, then room for the 40-byte info header and `pixelBytes`,
// in `storage` as far as its capacity goes; empty when there is no such room.
// What the storage held stays: the conversion writes every byte after the lead.
std::vector<std::uint8_t> conversionBlock(std::size_t lead, std::uint64_t pixelBytes,
                                          std::vector<std::uint8_t> storage = {}) {
    if (pixelBytes == 0 || pixelBytes > bmp::kMaxPixelBytes) return {};
    try {
        storage.resize(lead + bmp::kInfoHeaderSize + static_cast<std::size_t>(pixelBytes));
    } catch (const std::bad_alloc&) {
        return {};
    }
    return storage;
}

// `header` and the bitmap's `lines` rows, converted by GetDIBits in `dc`, into
// `block` behind its `lead` spare bytes; empty on failure.
std::vector<std::uint8_t> convertInto(Platform& platform, Handle dc, Handle bitmap, std::uint32_t lines,
                                      const std::array<std::uint8_t, bmp::kInfoHeaderSize>& header,
                                      std::vector<std::uint8_t> block, std::size_t lead) {
    if (block.empty()) return {};
    std::uint8_t* const info = block.data() + lead;
    std::copy(header.begin(), header.end(), info);
    if (platform.getDIBits(dc, bitmap, 0, lines, info + bmp::kInfoHeaderSize, info, win32::DIB_RGB_COLORS) == 0) {
        return {};
    }
    return block;
}

// The bitmap at 24 bits per pixel, converted in `dc` with the header as
// written here: `lead` spare bytes, then the 40-byte info header followed by
// the bottom-up pixel rows, as GetDIBits leaves them; empty on failure.
std::vector<std::uint8_t> convertTo24BitsIn(Platform& platform, Handle dc, Handle bitmap, std::int32_t width,
                                            std::int32_t height, std::size_t lead, std::vector<std::uint8_t> storage) {
    std::vector<std::uint8_t> block =
        conversionBlock(lead, bmp::pixelAreaSize(width, height, kCaptureDepth), std::move(storage));
    return convertInto(platform, dc, bitmap, static_cast<std::uint32_t>(height), infoHeader24(width, height),
                       std::move(block), lead);
}

// The same through the screen's context, its palette realised first on a
// palette display, and the header completed by GDI before the pixels.
std::vector<std::uint8_t> convertTo24BitsOnScreen(Platform& platform, Handle bitmap, std::int32_t width,
                                                  std::int32_t height, std::size_t lead) {
    const Handle screen = platform.getDC(0);
    if (screen == 0) return {};
    OnExit releaseScreen([&] { platform.releaseDC(0, screen); });

    const bool paletteDisplay = isPaletteDisplay(platform, screen);
    const bool selectsPalette = paletteDisplay || kCaptureCopies;
    const ConversionPalette palette =
        selectsPalette ? conversionPalette(platform, screen, paletteDisplay) : ConversionPalette{};
    OnExit deletePalette([&] {
        if (palette.created) platform.deleteObject(palette.handle);
    });
    const Handle previousPalette = selectsPalette ? platform.selectPalette(screen, palette.handle, false) : 0;
    if (selectsPalette) platform.realizePalette(screen);
    OnExit restorePalette([&] {
        if (previousPalette != 0) platform.selectPalette(screen, previousPalette, false);
    });

    auto header = infoHeader24(width, height);
    const auto lines = static_cast<std::uint32_t>(height);
    platform.getDIBits(screen, bitmap, 0, lines, nullptr, header.data(), win32::DIB_RGB_COLORS);

    // GetDIBits writes every row, whatever size it reported.
    const std::uint64_t rowsSize = bmp::pixelAreaSize(width, height, kCaptureDepth);
    if (rowsSize == 0) return {};
    const std::uint64_t pixelBytes = std::max<std::uint64_t>(readLe32(header.data() + bmp::kSizeImageAt), rowsSize);
    return convertInto(platform, screen, bitmap, lines, header, conversionBlock(lead, pixelBytes), lead);
}

// The BITMAPFILEHEADER into the first bytes of the file, every one of them (the
// storage may hold an earlier capture); no colour table at 24 bits per pixel.
void writeFileHeader(std::vector<std::uint8_t>& file) {
    std::fill_n(file.begin(), bmp::kFileHeaderSize, std::uint8_t{0});
    file[0] = 'B';
    file[1] = 'M';
    writeLe32(file.data() + bmp::kFileSizeAt, static_cast<std::uint32_t>(file.size()));
    writeLe32(file.data() + bmp::kPixelOffsetAt, static_cast<std::uint32_t>(bmp::kPixelDataOffset));
}

// BITMAPFILEHEADER + a copy of the converted block.
std::vector<std::uint8_t> withFileHeader(const std::vector<std::uint8_t>& block) {
    std::vector<std::uint8_t> file;
    try {
        file.reserve(bmp::kFileHeaderSize + block.size());
        file.assign(bmp::kFileHeaderSize, 0);
        file.insert(file.end(), block.begin(), block.end());
    } catch (const std::bad_alloc&) {
        return {};
    }
    writeFileHeader(file);
    return file;
}

// The capture of the window; `measured`, when given, is its outer rectangle as the caller measured it.
std::vector<std::uint8_t> capture(Platform& platform, WindowHandle window, const std::optional<Rect>* measured,
                                  std::vector<std::uint8_t> storage) {
    const Source source = openSource(platform, window, measured);
    if (source.dc == 0) return {};
    OnExit releaseSource([&] { platform.releaseDC(window, source.dc); });
    // Windows answers a zero-sized CreateCompatibleBitmap with a 1 x 1 bitmap,
    // so a rectangle without area is turned away before the copy.
    if (source.width <= 0 || source.height <= 0) return {};

    const Handle memoryDC = platform.createCompatibleDC(source.dc);
    if (memoryDC == 0) return {};
    OnExit deleteMemoryDC([&] { platform.deleteDC(memoryDC); });
    const Handle bitmap = copyToBitmap(platform, memoryDC, source.dc, source.width, source.height);
    if (bitmap == 0) return {};
    OnExit deleteBitmap([&] { platform.deleteObject(bitmap); });

    BitmapObject copied;
    if (platform.getObjectA(bitmap, copied) == 0 || copied.width <= 0 || copied.height <= 0) return {};

    if (kCaptureCopies) {
        const std::vector<std::uint8_t> block =
            convertTo24BitsOnScreen(platform, bitmap, copied.width, copied.height, 0);
        if (block.empty()) return {};
        return withFileHeader(block);
    }
    // The display's kind is the same whichever of its contexts is asked.
    std::vector<std::uint8_t> file =
        isPaletteDisplay(platform, source.dc)
            ? convertTo24BitsOnScreen(platform, bitmap, copied.width, copied.height, bmp::kFileHeaderSize)
            : convertTo24BitsIn(platform, memoryDC, bitmap, copied.width, copied.height, bmp::kFileHeaderSize,
                                std::move(storage));
    if (file.empty()) return {};
    writeFileHeader(file);
    return file;
}

}  // namespace

std::vector<std::uint8_t> captureWindow(Platform& platform, WindowHandle window) {
    return capture(platform, window, nullptr, {});
}

std::vector<std::uint8_t> captureWindow(Platform& platform, WindowHandle window, const std::optional<Rect>& outer,
                                        std::vector<std::uint8_t> storage) {
    return capture(platform, window, &outer, std::move(storage));
}

}  // namespace morvish
