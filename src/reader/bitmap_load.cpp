// Reading a BMP file into a Bitmap. The bytes may come from anywhere, so every
// size in them is checked against the buffer before anything is read through it.
#include <algorithm>
#include <new>

#include "reader/bitmap.h"

namespace morvish {

namespace {

struct ParsedHeader {
    std::array<std::uint8_t, bmp::kInfoHeaderSize> info{};  // always the 40-byte form
    std::size_t tableAt = 0;                                // where the colour table starts
    std::size_t tableEntrySize = 0;
};

std::int32_t signedField(const std::uint8_t* header, std::size_t at) {
    return static_cast<std::int32_t>(readLe32(header + at));
}

// The info header at offset 14: a 40-byte header as it stands, or a 12-byte
// core header widened to the 40-byte form. False for any other header size.
bool readInfoHeader(const std::vector<std::uint8_t>& bytes, ParsedHeader& parsed) {
    const std::uint8_t* at = bytes.data() + bmp::kFileHeaderSize;
    const std::uint32_t headerSize = readLe32(at + bmp::kHeaderSizeAt);
    if (headerSize == bmp::kInfoHeaderSize) {
        std::copy_n(at, bmp::kInfoHeaderSize, parsed.info.begin());
        parsed.tableAt = bmp::kPixelDataOffset;
        parsed.tableEntrySize = bmp::kColourEntrySize;
        return true;
    }
    if (headerSize == bmp::kCoreHeaderSize) {
        std::uint8_t* info = parsed.info.data();
        writeLe32(info + bmp::kHeaderSizeAt, bmp::kInfoHeaderSize);
        writeLe32(info + bmp::kWidthAt, readLe16(at + bmp::kCoreWidthAt));
        writeLe32(info + bmp::kHeightAt, readLe16(at + bmp::kCoreHeightAt));
        writeLe16(info + bmp::kPlanesAt, readLe16(at + bmp::kCorePlanesAt));
        writeLe16(info + bmp::kBitCountAt, readLe16(at + bmp::kCoreBitCountAt));
        parsed.tableAt = bmp::kFileHeaderSize + bmp::kCoreHeaderSize;
        parsed.tableEntrySize = bmp::kCoreColourEntrySize;
        return true;
    }
    return false;
}

}  // namespace

bool Bitmap::loadHeaderAndTable(const std::vector<std::uint8_t>& bytes, std::size_t& pixelOffsetOut) {
    clear();
    const std::uint64_t length = bytes.size();
    if (length < bmp::kPixelDataOffset) return false;
    if (bytes[0] != 'B' || bytes[1] != 'M') return false;
    if (readLe32(bytes.data() + bmp::kFileSizeAt) > length) return false;

    ParsedHeader parsed;
    if (!readInfoHeader(bytes, parsed)) return false;
    const std::uint8_t* info = parsed.info.data();
    const std::uint32_t depth = readLe16(info + bmp::kBitCountAt);
    if (!bmp::isSupportedDepth(depth)) return false;

    // Only positive sizes: a negative height would be a top-down image, which
    // nothing here reads, and a width below 1 has no rows to address.
    const std::int32_t width = signedField(info, bmp::kWidthAt);
    const std::int32_t height = signedField(info, bmp::kHeightAt);
    if (width <= 0 || height <= 0) return false;

    // A table longer than the depth can index is malformed.
    const std::uint32_t coloursUsed = readLe32(info + bmp::kColoursUsedAt);
    if (bmp::isPalettized(depth) && coloursUsed > (1u << depth)) return false;

    // The colour table must lie within the bytes; the header's own length rule
    // (50 or 22 + 4 per entry) is kept and the table's real end is checked too.
    const std::uint64_t entries = bmp::colourTableEntries(depth, coloursUsed);
    const std::uint64_t lengthRule = (parsed.tableEntrySize == bmp::kColourEntrySize ? 50 : 22) + 4 * entries;
    const std::uint64_t tableEnd = parsed.tableAt + parsed.tableEntrySize * entries;
    if (length < std::max(lengthRule, tableEnd)) return false;

    // The pixel area starts inside the bytes and holds every row; sizes past the
    // cap (pixelAreaSize 0) are refused before stride x height could wrap.
    const std::uint64_t pixelOffset = readLe32(bytes.data() + bmp::kPixelOffsetAt);
    if (pixelOffset >= length) return false;
    const std::uint64_t pixelBytes = bmp::pixelAreaSize(width, height, depth);
    if (pixelBytes == 0 || length - pixelOffset < pixelBytes) return false;

    if (readLe32(info + bmp::kCompressionAt) != 0) return false;

    try {
        // Core entries are 3 bytes; the fourth byte of their widened entry stays 0.
        colourTable_.assign(static_cast<std::size_t>(entries) * bmp::kColourEntrySize, 0);
        for (std::size_t i = 0; i < entries; ++i) {
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(parsed.tableAt + i * parsed.tableEntrySize),
                        parsed.tableEntrySize,
                        colourTable_.begin() + static_cast<std::ptrdiff_t>(i * bmp::kColourEntrySize));
        }
    } catch (const std::bad_alloc&) {
        clear();
        return false;
    }
    header_ = parsed.info;
    pixelOffsetOut = static_cast<std::size_t>(pixelOffset);
    return true;
}

bool Bitmap::loadBmp(const std::vector<std::uint8_t>& bytes) {
    std::size_t pixelOffset = 0;
    if (!loadHeaderAndTable(bytes, pixelOffset)) return false;
    try {
        pixels_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pixelOffset), bytes.end());
    } catch (const std::bad_alloc&) {
        clear();
        return false;
    }
    empty_ = false;
    return true;
}

bool Bitmap::loadBmp(std::vector<std::uint8_t>&& bytes) {
    std::size_t pixelOffset = 0;
    if (!loadHeaderAndTable(bytes, pixelOffset)) return false;
    // The pixel rows move to the front of the bytes' own storage: no second
    // buffer of the image's size is needed.
    pixels_ = std::move(bytes);
    pixels_.erase(pixels_.begin(), pixels_.begin() + static_cast<std::ptrdiff_t>(pixelOffset));
    empty_ = false;
    return true;
}

std::vector<std::uint8_t> Bitmap::releaseStorage() {
    std::vector<std::uint8_t> storage = std::move(pixels_);
    clear();
    return storage;
}

}  // namespace morvish
