// loadBmp on arbitrary bytes, then every other Bitmap operation on whatever it
// accepted. An accepted image keeps its header, colour table and rows byte for
// byte, serializes to a BMP that loads back to the same image, reads the same
// a row at a time as pixel by pixel, and changes exactly one pixel's bits on a
// successful setPixel.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "fuzz_check.h"
#include "reader/bitmap.h"
#include "reader/bmp_layout.h"
#include "reader/little_endian.h"

namespace {

using morvish::Bitmap;
using morvish::readLe16;
using morvish::readLe32;
using morvish::fuzz::require;
namespace bmp = morvish::bmp;

constexpr std::int64_t kMaxComparedPixels = 4096;
constexpr int kSetPixelProbes = 16;

// Probe positions and colours, drawn from the input so that a run repeats.
class Lcg {
public:
    explicit Lcg(const std::vector<std::uint8_t>& bytes) {
        for (std::uint8_t b : bytes) state_ = state_ * 31 + b;
    }
    std::uint32_t next() {
        state_ = state_ * 6364136223846793005u + 1442695040888963407u;
        return static_cast<std::uint32_t>(state_ >> 33);
    }

private:
    std::uint64_t state_ = 0x9E3779B97F4A7C15u;
};

// What the serialized image says about itself.
struct Layout {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t depth = 0;
    std::size_t offBits = 0;
    std::size_t stride = 0;

    explicit Layout(const std::vector<std::uint8_t>& file) {
        const std::uint8_t* info = file.data() + bmp::kFileHeaderSize;
        width = static_cast<std::int32_t>(readLe32(info + bmp::kWidthAt));
        height = static_cast<std::int32_t>(readLe32(info + bmp::kHeightAt));
        depth = readLe16(info + bmp::kBitCountAt);
        offBits = readLe32(file.data() + bmp::kPixelOffsetAt);
        stride = (static_cast<std::size_t>(width) * depth + 31) / 32 * 4;
    }

    // The first file byte of pixel (x, y) and the bits of it that the pixel owns.
    std::size_t byteOf(std::int32_t x, std::int32_t y) const {
        return offBits + static_cast<std::size_t>(height - 1 - y) * stride +
               static_cast<std::size_t>(x) * depth / 8;
    }
    std::uint8_t bitsOf(std::int32_t x) const {
        if (depth >= 8) return 0xFF;
        const unsigned shift = 8 - depth - static_cast<unsigned>(x) * depth % 8;
        return static_cast<std::uint8_t>(((1u << depth) - 1) << shift);
    }
};

void checkEmpty(Bitmap& bitmap) {
    require(bitmap.empty(), "a refused load leaves the Bitmap empty");
    require(bitmap.bitDepth() == 0xFFFF, "an empty Bitmap has depth 0xFFFF");
    require(bitmap.getPixel(0, 0) == 0, "an empty Bitmap reads as 0");
    require(!bitmap.setPixel(0, 0, 0xFFFFFF), "an empty Bitmap refuses setPixel");
    require(bitmap.toBmpBytes().empty(), "an empty Bitmap serializes to nothing");
}

// The serialized form against the bytes it was loaded from: file header
// recomputed, info header, colour table and pixel rows kept.
void checkSerialized(const std::vector<std::uint8_t>& input, const std::vector<std::uint8_t>& out,
                     std::uint16_t depth) {
    require(out.size() >= bmp::kPixelDataOffset, "a serialized image has both headers");
    require(out[0] == 'B' && out[1] == 'M', "a serialized image starts with BM");
    require(readLe32(out.data() + bmp::kFileSizeAt) == out.size(), "bfSize is the file size");
    require(readLe32(out.data() + bmp::kFileHeaderSize) == bmp::kInfoHeaderSize, "the header is written in the 40-byte form");
    const Layout layout(out);
    require(layout.depth == depth, "bitDepth is the serialized biBitCount");
    require(layout.width > 0 && layout.height > 0, "an accepted image has a positive size");
    const std::size_t tableBytes = layout.offBits - bmp::kPixelDataOffset;
    require(tableBytes % bmp::kColourEntrySize == 0, "the colour table is whole entries");
    require(bmp::isPalettized(depth) || tableBytes == 0, "only 1, 4 and 8 bits carry a colour table");
    require(tableBytes <= (std::size_t{1} << std::min<unsigned>(depth, 8)) * bmp::kColourEntrySize,
            "the colour table holds no more entries than the depth can index");
    require(out.size() == layout.offBits + layout.stride * static_cast<std::size_t>(layout.height),
            "the file ends with the last pixel row");

    const std::uint32_t headerSize = readLe32(input.data() + bmp::kFileHeaderSize);
    const std::size_t inputOffBits = readLe32(input.data() + bmp::kPixelOffsetAt);
    require(std::equal(out.begin() + static_cast<std::ptrdiff_t>(layout.offBits), out.end(),
                       input.begin() + static_cast<std::ptrdiff_t>(inputOffBits)),
            "the pixel rows are kept byte for byte");
    if (headerSize == bmp::kInfoHeaderSize) {
        require(std::equal(out.begin() + bmp::kFileHeaderSize, out.begin() + static_cast<std::ptrdiff_t>(layout.offBits),
                           input.begin() + bmp::kFileHeaderSize),
                "a 40-byte header and its colour table are kept byte for byte");
    } else {
        const std::uint8_t* core = input.data() + bmp::kFileHeaderSize;
        require(layout.width == readLe16(core + bmp::kCoreWidthAt) && layout.height == readLe16(core + bmp::kCoreHeightAt),
                "a 12-byte header keeps its size");
        for (std::size_t entry = 0; entry < tableBytes / bmp::kColourEntrySize; ++entry) {
            const std::uint8_t* from = core + bmp::kCoreHeaderSize + entry * bmp::kCoreColourEntrySize;
            const std::uint8_t* to = out.data() + bmp::kPixelDataOffset + entry * bmp::kColourEntrySize;
            require(std::equal(from, from + 3, to) && to[3] == 0, "a 3-byte colour entry is widened with a zero");
        }
    }
}

// Every pixel (or an even spread of them on a large image) reads the same.
void checkSamePixels(const Bitmap& first, const Bitmap& second, const Layout& layout) {
    const std::int64_t pixels = std::int64_t{layout.width} * layout.height;
    const std::int64_t step = std::max<std::int64_t>(1, pixels / kMaxComparedPixels);
    for (std::int64_t i = 0; i < pixels; i += step) {
        const auto x = static_cast<std::int32_t>(i % layout.width);
        const auto y = static_cast<std::int32_t>(i / layout.width);
        require(first.getPixel(x, y) == second.getPixel(x, y), "a reloaded image reads the same pixels");
        require(first.getPixel(x, y) <= 0xFFFFFF, "a colour value has its top 8 bits zero");
    }
}

void checkOutside(Bitmap& bitmap, const Layout& layout) {
    const std::vector<std::uint8_t> before = bitmap.toBmpBytes();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::int32_t outsideX[] = {-1, layout.width, kMin, kMax};
    const std::int32_t outsideY[] = {-1, layout.height, kMin, kMax};
    for (std::int32_t x : outsideX) {
        require(bitmap.getPixel(x, 0) == 0, "a pixel left or right of the image reads as 0");
        require(!bitmap.setPixel(x, 0, 0xFFFFFF), "setPixel refuses a column outside");
    }
    for (std::int32_t y : outsideY) {
        require(bitmap.getPixel(0, y) == 0, "a pixel above or below the image reads as 0");
        require(!bitmap.setPixel(0, y, 0xFFFFFF), "setPixel refuses a row outside");
    }
    require(bitmap.toBmpBytes() == before, "refused writes change nothing");
}

// A row at a time reads what getPixel reads pixel by pixel, black outside,
// for runs that start and end inside, before and after the image.
void checkRowReads(const Bitmap& bitmap, const Layout& layout, Lcg& random) {
    constexpr int kRuns = 8;
    constexpr std::int32_t kMaxRun = 64;
    std::vector<std::uint8_t> row(3 * kMaxRun + 3, 0xAA);
    for (int run = 0; run < kRuns; ++run) {
        const auto x = static_cast<std::int32_t>(random.next() % (static_cast<std::uint32_t>(layout.width) + 20)) - 10;
        const auto y = static_cast<std::int32_t>(random.next() % (static_cast<std::uint32_t>(layout.height) + 4)) - 2;
        const auto count = static_cast<std::int32_t>(random.next() % (kMaxRun + 1));
        std::fill(row.begin(), row.end(), 0xAA);
        bitmap.readPixelsBgr(x, y, count, row.data());
        for (std::int32_t i = 0; i < count; ++i) {
            const std::uint32_t colour = bitmap.getPixel(x + i, y);
            const std::uint8_t* bgr = row.data() + 3 * i;
            require(bgr[0] == (colour >> 16 & 0xFF) && bgr[1] == (colour >> 8 & 0xFF) && bgr[2] == (colour & 0xFF),
                    "readPixelsBgr reads what getPixel reads");
        }
        require(std::all_of(row.begin() + 3 * count, row.end(), [](std::uint8_t b) { return b == 0xAA; }),
                "readPixelsBgr writes 3 bytes a pixel and no more");
    }
}

// The colour getPixel gives back after setPixel stored `colour`.
std::uint32_t storedColour(std::uint16_t depth, std::uint32_t colour) {
    colour &= 0xFFFFFF;
    if (depth != 16) return colour;
    std::uint32_t result = 0;
    for (unsigned shift : {0u, 8u, 16u}) {
        const std::uint32_t five = (colour >> shift & 0xFF) >> 3;
        result |= (five << 3 | five >> 2) << shift;
    }
    return result;
}

// setPixel at a few places: the pixel reads back as stored and no bit outside
// it (nor the spare bit of 16-bit and the spare byte of 32-bit pixels) moves.
void checkSetPixel(Bitmap& bitmap, Lcg& random) {
    const std::uint16_t depth = bitmap.bitDepth();
    for (int probe = 0; probe < kSetPixelProbes; ++probe) {
        const std::vector<std::uint8_t> before = bitmap.toBmpBytes();
        const Layout layout(before);
        const auto x = static_cast<std::int32_t>(random.next() % static_cast<std::uint32_t>(layout.width));
        const auto y = static_cast<std::int32_t>(random.next() % static_cast<std::uint32_t>(layout.height));
        // At 1, 4 and 8 bits, mostly a colour of the table, which must be accepted.
        std::uint32_t colour = random.next() | random.next() << 16;
        const bool fromTable = bmp::isPalettized(depth) && layout.offBits > bmp::kPixelDataOffset && probe % 4 != 0;
        if (fromTable) {
            const std::size_t entries = (layout.offBits - bmp::kPixelDataOffset) / bmp::kColourEntrySize;
            const std::uint8_t* entry = before.data() + bmp::kPixelDataOffset + random.next() % entries * bmp::kColourEntrySize;
            colour = entry[2] | entry[1] << 8 | entry[0] << 16 | (colour & 0xFF000000u);
        }

        const bool stored = bitmap.setPixel(x, y, colour);
        const std::vector<std::uint8_t> after = bitmap.toBmpBytes();
        require(after.size() == before.size(), "setPixel keeps the image's size");
        if (!stored) {
            require(bmp::isPalettized(depth) && !fromTable, "only a colour missing from the table is refused");
            require(after == before, "a refused setPixel changes nothing");
            continue;
        }
        require(bitmap.getPixel(x, y) == storedColour(depth, colour), "getPixel gives back what setPixel stored");

        const std::size_t at = layout.byteOf(x, y);
        const std::size_t width = depth >= 8 ? depth / 8 : 1;
        for (std::size_t i = 0; i < after.size(); ++i) {
            std::uint8_t owned = 0;
            if (i >= at && i < at + width) owned = layout.bitsOf(x);
            if (depth == 16 && i == at + 1) owned = 0x7F;  // the top bit is not a colour bit
            if (depth == 32 && i == at + 3) owned = 0;     // neither is the fourth byte
            require(((after[i] ^ before[i]) & ~owned) == 0, "setPixel changes only the bits of its own pixel");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> input(data, data + size);

    // Loading replaces earlier content even when it fails.
    Bitmap bitmap;
    bitmap.createBlank(3, 2, 24);
    if (!bitmap.loadBmp(input)) {
        checkEmpty(bitmap);
        return 0;
    }

    const std::uint16_t depth = bitmap.bitDepth();
    require(bmp::isSupportedDepth(depth), "an accepted image has a supported depth");
    const std::vector<std::uint8_t> serialized = bitmap.toBmpBytes();
    checkSerialized(input, serialized, depth);
    const Layout layout(serialized);

    Bitmap reloaded;
    require(reloaded.loadBmp(serialized), "a serialized image loads");
    require(reloaded.toBmpBytes() == serialized, "a reloaded image serializes to the same bytes");
    checkSamePixels(bitmap, reloaded, layout);

    checkOutside(bitmap, layout);
    Lcg random(input);
    checkRowReads(bitmap, layout, random);
    checkSetPixel(bitmap, random);

    const std::vector<std::uint8_t> edited = bitmap.toBmpBytes();
    require(reloaded.loadBmp(edited), "an edited image loads");
    require(reloaded.toBmpBytes() == edited, "an edited image survives the round trip");
    checkSamePixels(bitmap, reloaded, layout);
    return 0;
}
