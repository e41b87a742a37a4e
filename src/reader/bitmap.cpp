/*
 * Pixel access and BMP output for Bitmap, at each supported depth. header_ is the only record of
 * width, height and bit depth: stride, rowOffset and inside all read them back out of it, and
 * clear zeroes it, so an empty Bitmap reports a width and height of 0. Rows are stored bottom-up,
 * so every pixel access goes through rowOffset. getPixel and setPixel convert between colour
 * values and the stored form. readPixelsBgr and rowBgr serve whole rows, taking a single memcpy at
 * 24 bits. toBmpBytes puts a file header in front of the header, table and pixels.
 */
#include "reader/bitmap.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace morvish {

namespace {

// Red sits in the low byte: red 0x12, green 0x34, blue 0x56 gives 0x563412.
std::uint32_t colourValue(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return red | green << 8 | blue << 16;
}

std::uint8_t redOf(std::uint32_t colour) { return static_cast<std::uint8_t>(colour); }
std::uint8_t greenOf(std::uint32_t colour) { return static_cast<std::uint8_t>(colour >> 8); }
std::uint8_t blueOf(std::uint32_t colour) { return static_cast<std::uint8_t>(colour >> 16); }

// 5-bit component of X1R5G5B5 to 8 bits and back.
std::uint32_t widenFive(std::uint32_t v) { return v << 3 | v >> 2; }
// Drops the low three bits: 255 becomes 31, and widenFive(31) is 248 | 7 = 255, so full intensity
// survives a round trip.
std::uint32_t cutToFive(std::uint8_t v) { return static_cast<std::uint32_t>(v) >> 3; }

// Index of pixel x in a row at 1, 4 or 8 bits per pixel; the leftmost pixel
// sits in the most significant bits of its byte.
struct IndexSlot {
    std::size_t byte;
    unsigned shift;
    std::uint8_t mask;
};

// Depth 4, x = 3: bit 12, byte 1, shift 8 - 4 - 4 = 0, mask 15, which is the low nibble of byte 1.
// Depth 1, x = 10: byte 1, shift 5, mask 1.
IndexSlot indexSlot(std::int32_t x, unsigned depth) {
    const std::size_t bit = static_cast<std::size_t>(x) * depth;
    return {bit / 8, static_cast<unsigned>(8 - depth - bit % 8), static_cast<std::uint8_t>((1u << depth) - 1)};
}

// Black to white in equal steps: 2, 16 or 256 entries.
std::vector<std::uint8_t> greyRamp(unsigned depth) {
    const std::uint32_t entries = 1u << depth;
    std::vector<std::uint8_t> table;
    table.reserve(entries * bmp::kColourEntrySize);
    for (std::uint32_t i = 0; i < entries; ++i) {
        // At depth 4 this is i * 17, giving 0, 17 and so on up to 255; at depth 1 it gives 0 and
        // 255.
        const auto level = static_cast<std::uint8_t>(i * 255 / (entries - 1));
        table.insert(table.end(), {level, level, level, 0});
    }
    return table;
}

template <typename T>
void release(std::vector<T>& storage) {
    // Swapping with a fresh vector frees the capacity as well, which vector::clear alone does not.
    std::vector<T>().swap(storage);
}

}  // namespace

void Bitmap::clear() {
    empty_ = true;
    header_.fill(0);
    release(colourTable_);
    release(pixels_);
}

bool Bitmap::createBlank(std::int32_t width, std::int32_t height, std::int32_t depth) {
    // Clearing first means every false return below leaves the Bitmap empty.
    clear();
    if (depth < 0 || !bmp::isSupportedDepth(static_cast<std::uint32_t>(depth))) return false;
    const std::uint64_t pixelBytes = bmp::pixelAreaSize(width, height, static_cast<std::uint32_t>(depth));
    if (pixelBytes == 0) return false;
    try {
        // Zero bytes are black at 16, 24 and 32 bits, and are index 0 at 1, 4 and 8 bits, which
        // the grey ramp makes black.
        pixels_.assign(static_cast<std::size_t>(pixelBytes), 0);
        if (bmp::isPalettized(static_cast<std::uint32_t>(depth))) colourTable_ = greyRamp(static_cast<unsigned>(depth));
    } catch (const std::bad_alloc&) {
        clear();
        return false;
    }
    // Only these fields are written; compression and colours used stay 0 from clear, as the loader
    // requires.
    std::uint8_t* h = header_.data();
    writeLe32(h + bmp::kHeaderSizeAt, bmp::kInfoHeaderSize);
    writeLe32(h + bmp::kWidthAt, static_cast<std::uint32_t>(width));
    writeLe32(h + bmp::kHeightAt, static_cast<std::uint32_t>(height));
    writeLe16(h + bmp::kPlanesAt, 1);
    writeLe16(h + bmp::kBitCountAt, static_cast<std::uint16_t>(depth));
    empty_ = false;
    return true;
}

std::uint16_t Bitmap::bitDepth() const { return empty_ ? 0xFFFF : readLe16(header_.data() + bmp::kBitCountAt); }

std::int32_t Bitmap::width() const { return static_cast<std::int32_t>(readLe32(header_.data() + bmp::kWidthAt)); }

std::int32_t Bitmap::height() const { return static_cast<std::int32_t>(readLe32(header_.data() + bmp::kHeightAt)); }

std::size_t Bitmap::stride() const { return static_cast<std::size_t>(bmp::rowStride(width(), bitDepth())); }

bool Bitmap::inside(std::int32_t x, std::int32_t y) const {
    return !empty_ && x >= 0 && y >= 0 && x < width() && y < height();
}

// Bottom-up storage: with height 10, y = 0 is the tenth stored row, at 9 * stride.
std::size_t Bitmap::rowOffset(std::int32_t y) const { return static_cast<std::size_t>(height() - 1 - y) * stride(); }

std::uint32_t Bitmap::paletteColour(std::uint32_t index) const {
    const std::size_t at = static_cast<std::size_t>(index) * bmp::kColourEntrySize;
    // Entries are stored blue, green, red, so red is at +2. An index past the table gives 0.
    if (at >= colourTable_.size()) return 0;
    return colourValue(colourTable_[at + 2], colourTable_[at + 1], colourTable_[at]);
}

bool Bitmap::paletteIndexOf(std::uint32_t colour, std::uint32_t& index) const {
    const std::size_t entries = colourTable_.size() / bmp::kColourEntrySize;
    for (std::size_t i = 0; i < entries; ++i) {
        // The colour's top byte is ignored; if entries repeat, the first match wins.
        if (paletteColour(static_cast<std::uint32_t>(i)) == (colour & 0xFFFFFF)) {
            index = static_cast<std::uint32_t>(i);
            return true;
        }
    }
    return false;
}

std::uint32_t Bitmap::getPixel(std::int32_t x, std::int32_t y) const {
    if (!inside(x, y)) return 0;
    const std::uint8_t* row = pixels_.data() + rowOffset(y);
    const auto column = static_cast<std::size_t>(x);
    switch (bitDepth()) {
        case 24: {
            const std::uint8_t* p = row + 3 * column;
            return colourValue(p[2], p[1], p[0]);
        }
        case 32: {
            const std::uint8_t* p = row + 4 * column;
            return colourValue(p[2], p[1], p[0]);
        }
        case 16: {
            const std::uint32_t v = readLe16(row + 2 * column);
            // Bits 10 to 14 hold red, 5 to 9 green and 0 to 4 blue. 0x7FFF gives 0xFFFFFF.
            return colourValue(widenFive(v >> 10 & 31), widenFive(v >> 5 & 31), widenFive(v & 31));
        }
        // The supported depths left here are 1, 4 and 8, all read through the colour table.
        default: {
            const IndexSlot slot = indexSlot(x, bitDepth());
            return paletteColour(static_cast<std::uint32_t>(row[slot.byte] >> slot.shift & slot.mask));
        }
    }
}

bool Bitmap::setPixel(std::int32_t x, std::int32_t y, std::uint32_t colour) {
    if (!inside(x, y)) return false;
    std::uint8_t* row = pixels_.data() + rowOffset(y);
    const auto column = static_cast<std::size_t>(x);
    switch (bitDepth()) {
        case 24:
        case 32: {
            // bitDepth / 8 is 3 or 4; at 32 bits the fourth byte is not touched.
            std::uint8_t* p = row + (bitDepth() / 8) * column;
            p[0] = blueOf(colour);
            p[1] = greenOf(colour);
            p[2] = redOf(colour);
            return true;
        }
        case 16: {
            std::uint8_t* p = row + 2 * column;
            const std::uint32_t kept = readLe16(p) & 0x8000u;
            writeLe16(p, static_cast<std::uint16_t>(kept | cutToFive(redOf(colour)) << 10 |
                                                    cutToFive(greenOf(colour)) << 5 | cutToFive(blueOf(colour))));
            return true;
        }
        default: {
            std::uint32_t index = 0;
            // A colour missing from the table is refused and the pixel is left as it was.
            if (!paletteIndexOf(colour, index)) return false;
            const IndexSlot slot = indexSlot(x, bitDepth());
            std::uint8_t& byte = row[slot.byte];
            // Only the slot's bits are replaced. At depth 4 with shift 4, byte 0xAB and index 5
            // become 0x0B | 0x50 = 0x5B.
            byte = static_cast<std::uint8_t>((byte & ~(slot.mask << slot.shift)) | (index & slot.mask) << slot.shift);
            return true;
        }
    }
}

std::vector<std::uint8_t> Bitmap::toBmpBytes() const {
    if (empty_) return {};
    // The table follows the info header directly. Only stride x height pixel bytes are written,
    // even when a loaded pixels_ holds more.
    const std::size_t offBits = bmp::kPixelDataOffset + colourTable_.size();
    const std::size_t pixelBytes = stride() * static_cast<std::size_t>(height());
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(offBits + pixelBytes);
    } catch (const std::bad_alloc&) {
        return {};
    }
    bytes[0] = 'B';
    bytes[1] = 'M';
    writeLe32(bytes.data() + bmp::kFileSizeAt, static_cast<std::uint32_t>(bytes.size()));
    writeLe32(bytes.data() + bmp::kPixelOffsetAt, static_cast<std::uint32_t>(offBits));
    // header_ is always in the 40-byte form, so a file loaded with a core header is written back
    // with the longer one.
    auto out = std::copy(header_.begin(), header_.end(), bytes.begin() + bmp::kFileHeaderSize);
    out = std::copy(colourTable_.begin(), colourTable_.end(), out);
    std::copy_n(pixels_.begin(), pixelBytes, out);
    return bytes;
}

void Bitmap::readPixelsBgr(std::int32_t x, std::int32_t y, std::int32_t count, std::uint8_t* out) const {
    if (count <= 0) return;
    const bool rowInside = !empty_ && y >= 0 && y < height();
    const std::int64_t end = std::int64_t{x} + count;
    // The inside part is clamped to [0, width) within [x, end); for a row outside the image both
    // bounds equal end, so all 3 * count bytes are zeroed. For width 10, x = -2 and count 5: from
    // 0 and to 3, so 6 black bytes, then 3 pixels.
    const std::int64_t from = rowInside ? std::min<std::int64_t>(std::max<std::int64_t>(x, 0), end) : end;
    const std::int64_t to = rowInside ? std::max<std::int64_t>(std::min<std::int64_t>(end, width()), from) : end;
    // Black before and after the part that lies inside.
    std::memset(out, 0, static_cast<std::size_t>(3 * (from - x)));
    std::memset(out + 3 * (to - x), 0, static_cast<std::size_t>(3 * (end - to)));
    if (from == to) return;
    std::uint8_t* into = out + 3 * (from - x);
    // At 24 bits the whole part is one copy; other depths convert one pixel at a time through
    // getPixel.
    if (bitDepth() == 24) {
        // Stored as blue, green, red already.
        std::memcpy(into, pixels_.data() + rowOffset(y) + 3 * from, static_cast<std::size_t>(3 * (to - from)));
        return;
    }
    for (std::int64_t at = from; at < to; ++at, into += 3) {
        const std::uint32_t colour = getPixel(static_cast<std::int32_t>(at), y);
        into[0] = blueOf(colour);
        into[1] = greenOf(colour);
        into[2] = redOf(colour);
    }
}

const std::uint8_t* Bitmap::rowBgr(std::int32_t y) const {
    if (empty_ || y < 0 || y >= height() || bitDepth() != 24) return nullptr;
    return pixels_.data() + rowOffset(y);
}

}  // namespace morvish
