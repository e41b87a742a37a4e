/*
 * Tests the generated tile pictures: each is stable and padded by row, any two types differ in at
 * least 100 pixels, every picture compresses to much more than a flat background, and no pixel
 * uses the board background colour. asBmpFile and measuredSize rebuild a board reader's size
 * measure, the zlib length of the BMP file plus 8, so the bounds 150 and 80 keep tiles and empty
 * cells far apart on that measure.
 */
#include "tile_art.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace practice {
namespace {

constexpr int kMostTypes = 209;

// The picture as the 2454-byte BMP file a board reader makes of a 26 x 30 sample.
std::vector<std::uint8_t> asBmpFile(const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> bmp(54 + pixels.size(), 0);
    // Writes v little-endian, the byte order BMP header fields use.
    auto put32 = [&bmp](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    // The header has the signature, the file size, the pixel data offset of 54, a 40-byte info
    // header, the width and height, one plane and 24 bits per pixel; the other fields stay zero.
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, 54 + kTilePixelBytes);
    put32(10, 54);
    put32(14, 40);
    put32(18, kTileWidth);
    put32(22, kTileHeight);
    bmp[26] = 1;
    bmp[28] = 24;
    std::copy(pixels.begin(), pixels.end(), bmp.begin() + 54);
    return bmp;
}

// Length of the zlib stream at the default level, plus the 8-byte prefix the reader counts.
unsigned long measuredSize(const std::vector<std::uint8_t>& bytes) {
    std::vector<Bytef> out(compressBound(bytes.size()));
    uLongf length = out.size();
    // compressBound gives a buffer large enough for any input, and compress2 sets length to the
    // bytes it actually wrote.
    EXPECT_EQ(compress2(out.data(), &length, bytes.data(), bytes.size(), Z_DEFAULT_COMPRESSION), Z_OK);
    return 8 + length;
}

// Pixels are stored blue, green, red, the order of 24-bit BMP pixel data.
std::vector<std::uint8_t> flatPicture(Rgb colour) {
    std::vector<std::uint8_t> pixels(kTilePixelBytes, 0);
    for (int y = 0; y < kTileHeight; ++y) {
        for (int x = 0; x < kTileWidth; ++x) {
            std::uint8_t* p = &pixels[y * kTileRowBytes + x * 3];
            p[0] = colour.blue;
            p[1] = colour.green;
            p[2] = colour.red;
        }
    }
    return pixels;
}

int differingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int count = 0;
    for (int y = 0; y < kTileHeight; ++y)
        for (int x = 0; x < kTileWidth; ++x) count += tilePixel(a, x, y) == tilePixel(b, x, y) ? 0 : 1;
    return count;
}

TEST(TileArt, PicturesAreStableAndPaddedLikeADib) {
    const auto picture = makeTilePixels(3);
    ASSERT_EQ(picture.size(), static_cast<std::size_t>(kTilePixelBytes));
    EXPECT_EQ(picture, makeTilePixels(3));
    for (int y = 0; y < kTileHeight; ++y) {
        // At 3 bytes a pixel, a 26-pixel row fills offsets 0 to 77, and padding the row to a
        // multiple of four leaves offsets 78 and 79 as zero.
        EXPECT_EQ(picture[y * kTileRowBytes + 78], 0);
        EXPECT_EQ(picture[y * kTileRowBytes + 79], 0);
    }
}

TEST(TileArt, EveryTypeDiffersFromEveryOtherInManyPixels) {
    std::vector<std::vector<std::uint8_t>> pictures;
    for (int type = 1; type <= kMostTypes; ++type) pictures.push_back(makeTilePixels(type));
    // Starts at the pixel count of a whole picture, the most two pictures can differ by.
    int fewest = kTileWidth * kTileHeight;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j) fewest = std::min(fewest, differingPixels(pictures[i], pictures[j]));
    EXPECT_GE(fewest, 100);
}

TEST(TileArt, TilesAreFarAboveTheEmptyCellThresholdAndTheBackgroundFarBelow) {
    // Starts far above any size, so the first measured picture replaces it.
    unsigned long smallestTile = 1u << 30;
    for (int type = 1; type <= kMostTypes; ++type)
        smallestTile = std::min(smallestTile, measuredSize(asBmpFile(makeTilePixels(type))));
    EXPECT_GE(smallestTile, 150u);
    EXPECT_LT(measuredSize(asBmpFile(flatPicture(kBoardBackground))), 80u);
}

TEST(TileArt, NoPictureContainsTheBackgroundColour) {
    // Keeps a tile from ever blending into the board around it.
    for (int type = 1; type <= kMostTypes; ++type) {
        const auto picture = makeTilePixels(type);
        for (int y = 0; y < kTileHeight; ++y)
            for (int x = 0; x < kTileWidth; ++x) ASSERT_FALSE(tilePixel(picture, x, y) == kBoardBackground) << type;
    }
}

}  // namespace
}  // namespace practice
