#include "reader/compressed_size.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "reader/bitmap.h"

namespace morvish {
namespace {

// The TileImage of a 26 x 30 sample whose pixels come from `colourAt`.
template <typename ColourAt>
std::vector<std::uint8_t> tileImage(ColourAt colourAt) {
    Bitmap sample;
    sample.createBlank(26, 30, 24);
    for (std::int32_t y = 0; y < 30; ++y) {
        for (std::int32_t x = 0; x < 26; ++x) sample.setPixel(x, y, colourAt(x, y));
    }
    return sample.toBmpBytes();
}

// Deterministic bytes that deflate cannot shorten.
std::vector<std::uint8_t> noise(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    std::uint32_t state = 2463534242u;
    for (std::uint8_t& b : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        b = static_cast<std::uint8_t>(state);
    }
    return bytes;
}

TEST(CompressedSizeTest, EmptyInputIsTheEightBytePrefixAlone) { EXPECT_EQ(compressedSize({}), 8); }

TEST(CompressedSizeTest, PlainSamplesMeasureWellUnderEighty) {
    const std::uint32_t plainColours[] = {0x000000, 0xFFFFFF, 0x4A3B2C, 0x00FF00};
    for (std::uint32_t colour : plainColours) {
        const std::vector<std::uint8_t> tile = tileImage([&](std::int32_t, std::int32_t) { return colour; });
        ASSERT_EQ(tile.size(), 2454u);
        EXPECT_LT(compressedSize(tile), 75) << std::hex << colour;
    }
}

TEST(CompressedSizeTest, IrregularManyColouredSamplesMeasureFarAboveEighty) {
    std::uint32_t state = 7;
    const std::vector<std::uint8_t> speckled = tileImage([&](std::int32_t, std::int32_t) {
        state = state * 1664525u + 1013904223u;
        return state >> 8 & 0xFFFFFF;
    });
    const std::vector<std::uint8_t> blotched = tileImage([](std::int32_t x, std::int32_t y) -> std::uint32_t {
        const std::uint32_t palette[] = {0x1020C0, 0xE0D010, 0x30A040, 0xFFFFFF, 0x602080};
        return palette[static_cast<std::uint32_t>(x * x + 3 * y * y + x * y) % 5];
    });
    EXPECT_GT(compressedSize(speckled), 1000);
    EXPECT_GT(compressedSize(blotched), 100);
}

TEST(CompressedSizeTest, NonEmptyInputAddsAZlibStreamToThePrefix) {
    // A zlib stream has at least a 2-byte header, one deflate block byte and a 4-byte checksum.
    EXPECT_GE(compressedSize({0}), 8 + 2 + 1 + 4);
    EXPECT_LT(compressedSize(std::vector<std::uint8_t>(100000, 0)), compressedSize(noise(100000)));
}

TEST(CompressedSizeTest, IncompressibleInputFitsTheWorkingBuffer) {
    // Deflate stores such input with a few bytes of framing per block, which the
    // reserve of n / 1000 + 1024 covers at every length.
    for (std::size_t n : {std::size_t{1}, std::size_t{2454}, std::size_t{65536}, std::size_t{1} << 20}) {
        SCOPED_TRACE(n);
        const std::int32_t size = compressedSize(noise(n));
        EXPECT_GT(size, static_cast<std::int32_t>(8 + n));
        EXPECT_LE(size, static_cast<std::int32_t>(8 + n + n / 1000 + 1024));
    }
}

}  // namespace
}  // namespace morvish
