/*
 * Checks how Bitmap builds, edits, serializes and reloads BMP images, byte for byte. Each test
 * starts from `createBlank` or `loadBmp` and then calls `setPixel`, `getPixel` and `toBmpBytes` on
 * what that built. A default or refused Bitmap stays empty and gives fixed empty answers. The
 * helpers hold no shared state: every test builds its own Bitmap, and expected bytes are worked
 * out from BMP layout rules.
 */
#include "reader/bitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "reader/little_endian.h"

namespace morvish {
namespace {

// Packs red into the low byte, green into the next and blue into the third, as getPixel returns
// colours: colourOf(17, 34, 51) is 17 + 8704 + 3342336 = 0x332211.
constexpr std::uint32_t colourOf(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return red + green * 256 + blue * 65536;
}

// Where the pixel area starts in the BMP bytes of a Bitmap without colour table.
constexpr std::size_t kPixelsAt = 54;

// The 54 header bytes of a 26 x 30 24-bit BMP, written out field by field.
std::vector<std::uint8_t> tileImageHeader() {
    std::vector<std::uint8_t> header(54, 0);
    header[0] = 'B';
    header[1] = 'M';
    // 2454 is 54 header bytes plus 30 rows of 80: 26 pixels of 3 bytes make 78, padded to a
    // multiple of 4.
    writeLe32(&header[2], 2454);  // bfSize
    writeLe32(&header[10], 54);   // bfOffBits
    writeLe32(&header[14], 40);   // biSize
    writeLe32(&header[18], 26);   // biWidth
    writeLe32(&header[22], 30);   // biHeight
    writeLe16(&header[26], 1);    // biPlanes
    writeLe16(&header[28], 24);   // biBitCount
    return header;                // compression, sizes, resolutions and colour counts all 0
}

TEST(BitmapTest, BlankTileImageIsTheExact2454Bytes) {
    Bitmap sample;
    ASSERT_TRUE(sample.createBlank(26, 30, 24));
    std::vector<std::uint8_t> expected = tileImageHeader();
    // A blank 24-bit image is black, so the pixel area after the header is all zero bytes up to
    // the file size.
    expected.resize(2454, 0);
    EXPECT_EQ(sample.toBmpBytes(), expected);
    EXPECT_EQ(sample.bitDepth(), 24);
}

TEST(BitmapTest, EmptyBitmapGivesTheEmptyAnswers) {
    Bitmap bitmap;
    EXPECT_TRUE(bitmap.empty());
    // 0xFFFF is the depth an empty Bitmap reports, and it is also refused as a depth by
    // createBlank.
    EXPECT_EQ(bitmap.bitDepth(), 0xFFFF);
    EXPECT_EQ(bitmap.getPixel(0, 0), 0u);
    EXPECT_FALSE(bitmap.setPixel(0, 0, 0xFFFFFF));
    EXPECT_TRUE(bitmap.toBmpBytes().empty());
}

TEST(BitmapTest, CreateBlankRefusalLeavesTheBitmapEmpty) {
    struct Case {
        std::int32_t width;
        std::int32_t height;
        std::int32_t depth;
    };
    const Case cases[] = {
        {26, 30, 65535},  // the depth of an empty Bitmap
        {26, 30, 0},
        {26, 30, 2},
        {26, 30, 15},
        {26, 30, -24},
        {26, 30, 0x10018},
        {0, 30, 24},
        {26, 0, 24},
        {-26, 30, 24},
        {26, -30, 24},               // no area, or top-down
        {INT32_MAX, INT32_MAX, 32},  // stride x height far beyond any storage
        {0x40000000, 4, 32},         // stride x height wraps to 0 in 32 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.depth);
        Bitmap bitmap;
        // A valid image is made first, so each refusal must also discard existing content rather
        // than just leave an already empty Bitmap.
        ASSERT_TRUE(bitmap.createBlank(4, 4, 24));
        EXPECT_FALSE(bitmap.createBlank(c.width, c.height, c.depth));
        EXPECT_TRUE(bitmap.empty());
        EXPECT_EQ(bitmap.bitDepth(), 0xFFFF);
        EXPECT_TRUE(bitmap.toBmpBytes().empty());
    }
}

TEST(BitmapTest, SetPixelStoresBlueGreenRedAndGetPixelReadsItBack) {
    const std::uint32_t colour = colourOf(17, 34, 51);
    const struct {
        std::int32_t x;
        std::int32_t y;
    } places[] = {{0, 0}, {25, 0}, {0, 29}, {25, 29}, {7, 11}};
    for (const auto& place : places) {
        SCOPED_TRACE(testing::Message() << "(" << place.x << ", " << place.y << ")");
        Bitmap sample;
        ASSERT_TRUE(sample.createBlank(26, 30, 24));
        ASSERT_TRUE(sample.setPixel(place.x, place.y, colour));
        EXPECT_EQ(sample.getPixel(place.x, place.y), colour);

        // For (7, 11) the pixel starts at 54 + (29 - 11) * 80 + 3 * 7 = 1515.
        const std::vector<std::uint8_t> bytes = sample.toBmpBytes();
        // Bottom-up rows of 80 bytes: row y starts (29 - y) rows into the pixel area.
        const std::size_t p =
            kPixelsAt + static_cast<std::size_t>(29 - place.y) * 80 + 3 * static_cast<std::size_t>(place.x);
        // BMP stores each 24-bit pixel blue, green, red, the reverse of colourOf's packing.
        EXPECT_EQ(bytes[p], 51);
        EXPECT_EQ(bytes[p + 1], 34);
        EXPECT_EQ(bytes[p + 2], 17);
        std::size_t nonZero = 0;
        // Counts non-zero bytes over the whole pixel area, so a write to any neighbour or padding
        // byte would raise the count above the three of this pixel.
        for (std::uint8_t b : std::vector<std::uint8_t>(bytes.begin() + kPixelsAt, bytes.end())) nonZero += b != 0;
        EXPECT_EQ(nonZero, 3u) << "no other byte changes";
    }
}

TEST(BitmapTest, PixelOutsideIsRefusedAndChangesNoByte) {
    Bitmap sample;
    ASSERT_TRUE(sample.createBlank(26, 30, 24));
    // Fill every pixel so that any stray write into the padding would show.
    for (std::int32_t y = 0; y < 30; ++y) {
        for (std::int32_t x = 0; x < 26; ++x) ASSERT_TRUE(sample.setPixel(x, y, 0xFFFFFF));
    }
    const std::vector<std::uint8_t> before = sample.toBmpBytes();

    const struct {
        std::int32_t x;
        std::int32_t y;
    } outside[] = {
        {26, 0}, {0, 30}, {-1, 0}, {0, -1}, {26, 29}, {27, 0}, {INT32_MAX, 0}, {0, INT32_MIN}, {INT32_MIN, INT32_MAX}};
    for (const auto& place : outside) {
        SCOPED_TRACE(testing::Message() << "(" << place.x << ", " << place.y << ")");
        EXPECT_FALSE(sample.setPixel(place.x, place.y, colourOf(1, 2, 3)));
        // Reading outside the image gives 0, the same as black, so callers cannot tell it from a
        // black pixel.
        EXPECT_EQ(sample.getPixel(place.x, place.y), 0u);
    }
    const std::vector<std::uint8_t> after = sample.toBmpBytes();
    EXPECT_EQ(after, before);
    for (std::size_t row = 0; row < 30; ++row) {
        // Bytes 78 and 79 of each 80-byte row are padding and must stay 0 even though every pixel
        // is white.
        EXPECT_EQ(after[kPixelsAt + row * 80 + 78], 0) << "row " << row;
        EXPECT_EQ(after[kPixelsAt + row * 80 + 79], 0) << "row " << row;
    }
}

// Colours that every depth can hold exactly: the grey ramp of the 1-bit table
// (black and white) fits 4 and 8 bits too, and 16 bits keeps 0 and 255.
struct DepthCase {
    std::int32_t depth;
    // drawPattern picks colours from this list by position, so every listed colour appears in the
    // image.
    std::vector<std::uint32_t> colours;  // drawn in turn across the image
    // Number of 4-byte colour table entries that toBmpBytes writes: 2 to the power of the depth up
    // to 8 bits, none above.
    std::size_t tableEntries;
};

std::vector<DepthCase> depthCases() {
    return {
        {1, {colourOf(0, 0, 0), colourOf(255, 255, 255)}, 2},
        {4, {colourOf(0, 0, 0), colourOf(17, 17, 17), colourOf(136, 136, 136), colourOf(255, 255, 255)}, 16},
        {8, {colourOf(0, 0, 0), colourOf(1, 1, 1), colourOf(200, 200, 200), colourOf(255, 255, 255)}, 256},
        {16,
         {colourOf(0, 0, 0), colourOf(255, 0, 0), colourOf(0, 132, 0), colourOf(0, 0, 255), colourOf(255, 255, 255)},
         0},
        {24,
         {colourOf(17, 34, 51), colourOf(255, 0, 0), colourOf(0, 255, 0), colourOf(0, 0, 255), colourOf(1, 2, 3)},
         0},
        {32,
         {colourOf(17, 34, 51), colourOf(255, 0, 0), colourOf(0, 255, 0), colourOf(0, 0, 255), colourOf(1, 2, 3)},
         0},
    };
}

// An odd width makes sub-byte pixels and row padding show up at every depth.
constexpr std::int32_t kOddWidth = 13;
// At 13 pixels a 1-bit row holds 13 bits in 4 bytes and a 24-bit row holds 39 bytes padded to 40,
// so each depth leaves some padding.
constexpr std::int32_t kOddHeight = 7;

void drawPattern(Bitmap& bitmap, const std::vector<std::uint32_t>& colours) {
    for (std::int32_t y = 0; y < kOddHeight; ++y) {
        for (std::int32_t x = 0; x < kOddWidth; ++x) {
            // Index (x * 3 + y) mod the colour count makes neighbouring pixels differ in both
            // directions; ASSERT_TRUE on failure leaves only this helper, so the calling test
            // keeps running.
            ASSERT_TRUE(bitmap.setPixel(x, y, colours[static_cast<std::size_t>(x * 3 + y) % colours.size()]));
        }
    }
}

TEST(BitmapTest, EveryDepthKeepsWhatSetPixelStored) {
    for (const DepthCase& c : depthCases()) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth);
        Bitmap bitmap;
        ASSERT_TRUE(bitmap.createBlank(kOddWidth, kOddHeight, c.depth));
        EXPECT_EQ(bitmap.bitDepth(), c.depth);
        // Read before drawing, at the last pixel, to show that createBlank clears the whole image
        // and not just its first row.
        EXPECT_EQ(bitmap.getPixel(kOddWidth - 1, kOddHeight - 1), 0u) << "blank is black";
        drawPattern(bitmap, c.colours);
        for (std::int32_t y = 0; y < kOddHeight; ++y) {
            for (std::int32_t x = 0; x < kOddWidth; ++x) {
                ASSERT_EQ(bitmap.getPixel(x, y), c.colours[static_cast<std::size_t>(x * 3 + y) % c.colours.size()])
                    << "(" << x << ", " << y << ")";
            }
        }
        const std::vector<std::uint8_t> bytes = bitmap.toBmpBytes();
        // Rows are padded to whole 32-bit words: at depth 4, (52 + 31) / 32 = 2 words, 8 bytes.
        const std::size_t stride = ((static_cast<std::size_t>(kOddWidth) * c.depth + 31) / 32) * 4;
        // At depth 4 the file is 54 + 64 + 8 * 7 = 174 bytes.
        EXPECT_EQ(bytes.size(), 54 + 4 * c.tableEntries + stride * kOddHeight);
        EXPECT_EQ(readLe32(&bytes[2]), bytes.size());
        // bfOffBits must point past the colour table, where the pixel rows start.
        EXPECT_EQ(readLe32(&bytes[10]), 54 + 4 * c.tableEntries);
    }
}

TEST(BitmapTest, LoadOfSerializedBitmapReproducesItAtEveryDepth) {
    for (const DepthCase& c : depthCases()) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth);
        Bitmap original;
        ASSERT_TRUE(original.createBlank(kOddWidth, kOddHeight, c.depth));
        drawPattern(original, c.colours);
        const std::vector<std::uint8_t> bytes = original.toBmpBytes();

        Bitmap loaded;
        ASSERT_TRUE(loaded.loadBmp(bytes));
        EXPECT_EQ(loaded.bitDepth(), c.depth);
        // Reserializing the loaded image must give identical bytes, so load keeps depth, table and
        // padding.
        EXPECT_EQ(loaded.toBmpBytes(), bytes);
        for (std::int32_t y = 0; y < kOddHeight; ++y) {
            for (std::int32_t x = 0; x < kOddWidth; ++x) ASSERT_EQ(loaded.getPixel(x, y), original.getPixel(x, y));
        }
    }
}

TEST(BitmapTest, BlankPalettesAreGreyRampsFromBlackToWhite) {
    const struct {
        std::int32_t depth;
        std::uint32_t entries;
        std::uint32_t step;
    } cases[] = {{1, 2, 255}, {4, 16, 17}, {8, 256, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth);
        Bitmap bitmap;
        ASSERT_TRUE(bitmap.createBlank(1, 1, c.depth));
        const std::vector<std::uint8_t> bytes = bitmap.toBmpBytes();
        ASSERT_GE(bytes.size(), 54 + 4 * c.entries);
        for (std::uint32_t i = 0; i < c.entries; ++i) {
            const std::uint8_t level = static_cast<std::uint8_t>(i * c.step);
            const std::vector<std::uint8_t> entry(bytes.begin() + 54 + 4 * i, bytes.begin() + 58 + 4 * i);
            // Each table entry is blue, green, red and a reserved zero byte; for a grey the first
            // three are equal.
            ASSERT_EQ(entry, (std::vector<std::uint8_t>{level, level, level, 0})) << "entry " << i;
        }
    }
}

TEST(BitmapTest, PalettizedSetPixelRefusesAColourTheTableLacks) {
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.createBlank(3, 2, 4));
    // 34 is 2 * 17, an entry of the 4-bit grey ramp; 35 below matches no entry.
    ASSERT_TRUE(bitmap.setPixel(1, 1, colourOf(34, 34, 34)));
    const std::vector<std::uint8_t> before = bitmap.toBmpBytes();
    EXPECT_FALSE(bitmap.setPixel(1, 1, colourOf(34, 34, 35)));
    // A refused palette colour leaves the stored index, and so the file bytes, unchanged.
    EXPECT_EQ(bitmap.toBmpBytes(), before);
    EXPECT_EQ(bitmap.getPixel(1, 1), colourOf(34, 34, 34));
}

TEST(BitmapTest, SixteenBitsKeepsFiveBitsPerComponent) {
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.createBlank(2, 1, 16));
    ASSERT_TRUE(bitmap.setPixel(0, 0, colourOf(0x12, 0x34, 0x56)));
    // 0x12 -> 2 -> 0x10 | 0x00, 0x34 -> 6 -> 0x30 | 0x01, 0x56 -> 10 -> 0x50 | 0x02
    EXPECT_EQ(bitmap.getPixel(0, 0), colourOf(0x10, 0x31, 0x52));
    const std::vector<std::uint8_t> bytes = bitmap.toBmpBytes();
    // The 16-bit word holds red in bits 10-14, green in 5-9 and blue in 0-4.
    EXPECT_EQ(readLe16(&bytes[54]), (2u << 10) | (6u << 5) | 10u);
}

TEST(BitmapTest, LoadKeepsTheInfoHeaderByteForByte) {
    Bitmap original;
    ASSERT_TRUE(original.createBlank(3, 2, 24));
    std::vector<std::uint8_t> bytes = original.toBmpBytes();
    writeLe32(&bytes[14 + 20], 24);           // biSizeImage
    writeLe32(&bytes[14 + 24], 2835);         // biXPelsPerMeter
    writeLe32(&bytes[14 + 28], 2835);         // biYPelsPerMeter
    writeLe32(&bytes[14 + 36], 7);            // biClrImportant
    // The header fields written above are not recomputed on load; only the file size field
    // reflects the dropped tail.
    bytes.insert(bytes.end(), {9, 9, 9, 9});  // bytes past the last row are not part of the image

    Bitmap loaded;
    ASSERT_TRUE(loaded.loadBmp(bytes));
    const std::vector<std::uint8_t> saved = loaded.toBmpBytes();
    ASSERT_EQ(saved.size(), bytes.size() - 4);
    EXPECT_EQ(readLe32(&saved[2]), saved.size());
    // Compares from byte 6 on: bytes 2 to 5 hold the file size, which shrinks by the 4 trailing
    // bytes.
    EXPECT_TRUE(std::equal(saved.begin() + 6, saved.end(), bytes.begin() + 6));
}

// A BITMAPCOREHEADER file: 12-byte header, 3-byte colour entries.
TEST(BitmapTest, CoreHeaderIsWidenedToTheInfoHeader) {
    // 14 file header bytes, the 12-byte core header, two 3-byte table entries and one 4-byte row:
    // 36 bytes, pixels at offset 32.
    std::vector<std::uint8_t> bytes(14 + 12 + 2 * 3 + 4, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    writeLe32(&bytes[2], static_cast<std::uint32_t>(bytes.size()));
    writeLe32(&bytes[10], 14 + 12 + 6);
    writeLe32(&bytes[14], 12);
    writeLe16(&bytes[18], 3);                               // width
    writeLe16(&bytes[20], 1);                               // height
    writeLe16(&bytes[22], 1);                               // planes
    writeLe16(&bytes[24], 1);                               // bit count
    const std::uint8_t table[] = {10, 20, 30, 40, 50, 60};  // blue, green, red
    std::copy(std::begin(table), std::end(table), bytes.begin() + 26);
    // 1-bit pixels are read from the most significant bit, so 0b0100'0000 gives indices 0, 1, 0.
    bytes[32] = 0b0100'0000;  // pixels 0, 1, 0
    bytes.resize(54, 0);      // the general minimum length

    Bitmap bitmap;
    ASSERT_TRUE(bitmap.loadBmp(bytes));
    EXPECT_EQ(bitmap.bitDepth(), 1);
    // Table entry 0 is stored blue 10, green 20, red 30, hence colourOf(30, 20, 10).
    EXPECT_EQ(bitmap.getPixel(0, 0), colourOf(30, 20, 10));
    EXPECT_EQ(bitmap.getPixel(1, 0), colourOf(60, 50, 40));
    EXPECT_EQ(bitmap.getPixel(2, 0), colourOf(30, 20, 10));

    const std::vector<std::uint8_t> saved = bitmap.toBmpBytes();
    std::vector<std::uint8_t> expectedHeader(40, 0);
    writeLe32(&expectedHeader[0], 40);
    writeLe32(&expectedHeader[4], 3);
    writeLe32(&expectedHeader[8], 1);
    writeLe16(&expectedHeader[12], 1);
    writeLe16(&expectedHeader[14], 1);
    // The saved file carries a 40-byte info header with width, height, planes and bit count copied
    // and every other field zero.
    EXPECT_EQ(std::vector<std::uint8_t>(saved.begin() + 14, saved.begin() + 54), expectedHeader);
    EXPECT_EQ(std::vector<std::uint8_t>(saved.begin() + 54, saved.begin() + 62),
              (std::vector<std::uint8_t>{10, 20, 30, 0, 40, 50, 60, 0}));
    // 54 header bytes, 8 table bytes and one 4-byte row; the zeros added to reach 54 input bytes
    // lie past the last row and are not kept.
    EXPECT_EQ(saved.size(), 54u + 8 + 4);
}

TEST(BitmapTest, ReplacingTheContentDiscardsTheOldImageFirst) {
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.createBlank(5, 5, 24));
    ASSERT_TRUE(bitmap.setPixel(4, 4, 0xABCDEF));
    ASSERT_TRUE(bitmap.createBlank(5, 5, 24));
    // A second createBlank at the same size must not keep the earlier pixels.
    EXPECT_EQ(bitmap.getPixel(4, 4), 0u) << "a new blank image is all black";

    ASSERT_TRUE(bitmap.setPixel(4, 4, 0xABCDEF));
    // An empty input is refused, and the refusal still throws away the 5 x 5 image loaded before.
    EXPECT_FALSE(bitmap.loadBmp({}));
    EXPECT_TRUE(bitmap.empty());
    EXPECT_EQ(bitmap.getPixel(4, 4), 0u);
}

}  // namespace
}  // namespace morvish
