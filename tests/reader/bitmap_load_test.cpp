// loadBmp against crafted headers: every rule that keeps a read inside the
// given bytes, each shown by the smallest change to an acceptable file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "reader/bitmap.h"
#include "reader/little_endian.h"

namespace morvish {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Offsets in the file of the BITMAPFILEHEADER and BITMAPINFOHEADER fields.
constexpr std::size_t kBfSize = 2;
constexpr std::size_t kBfOffBits = 10;
constexpr std::size_t kBiSize = 14;
constexpr std::size_t kBiWidth = 18;
constexpr std::size_t kBiHeight = 22;
constexpr std::size_t kBiBitCount = 28;
constexpr std::size_t kBiCompression = 30;
constexpr std::size_t kBiClrUsed = 46;

// An acceptable BMP file with a 40-byte header, a grey colour table where the
// depth has one, and pixel rows right after it.
Bytes bmpFile(std::int32_t width, std::int32_t height, std::uint16_t depth, std::uint32_t coloursUsed = 0) {
    const std::size_t entries = depth <= 8 ? (coloursUsed != 0 ? coloursUsed : 1u << depth) : 0;
    const std::size_t stride = ((static_cast<std::size_t>(width) * depth + 31) / 32) * 4;
    Bytes bytes(54 + 4 * entries + stride * static_cast<std::size_t>(height), 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    writeLe32(&bytes[kBfSize], static_cast<std::uint32_t>(bytes.size()));
    writeLe32(&bytes[kBfOffBits], static_cast<std::uint32_t>(54 + 4 * entries));
    writeLe32(&bytes[kBiSize], 40);
    writeLe32(&bytes[kBiWidth], static_cast<std::uint32_t>(width));
    writeLe32(&bytes[kBiHeight], static_cast<std::uint32_t>(height));
    writeLe16(&bytes[26], 1);
    writeLe16(&bytes[kBiBitCount], depth);
    writeLe32(&bytes[kBiClrUsed], coloursUsed);
    for (std::size_t i = 0; i < entries; ++i) {
        const auto level = static_cast<std::uint8_t>(entries > 1 ? i * 255 / (entries - 1) : 0);
        bytes[54 + 4 * i] = bytes[55 + 4 * i] = bytes[56 + 4 * i] = level;
    }
    for (std::size_t i = 54 + 4 * entries; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    return bytes;
}

void set32(Bytes& bytes, std::size_t at, std::uint32_t value) { writeLe32(&bytes[at], value); }

// Shortens or lengthens the file and keeps bfSize equal to the new length.
void resizeFile(Bytes& bytes, std::size_t length) {
    bytes.resize(length, 0);
    if (length >= 6) set32(bytes, kBfSize, static_cast<std::uint32_t>(length));
}

void setGeometry(Bytes& bytes, std::uint32_t width, std::uint32_t height, std::uint8_t depth) {
    set32(bytes, kBiWidth, width);
    set32(bytes, kBiHeight, height);
    bytes[kBiBitCount] = depth;
}

void setColours(Bytes& bytes, std::uint8_t depth, std::uint32_t coloursUsed) {
    bytes[kBiBitCount] = depth;
    set32(bytes, kBiClrUsed, coloursUsed);
}

// A 1 x 1 file with a 12-byte core header at 8 bits per pixel, whose 256 three-byte
// colour entries do not fit the 54 bytes.
Bytes coreFileWithLongTable() {
    Bytes bytes(54, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    set32(bytes, kBfSize, 54);
    set32(bytes, kBfOffBits, 50);
    set32(bytes, kBiSize, 12);
    writeLe16(&bytes[18], 1);  // width
    writeLe16(&bytes[20], 1);  // height
    writeLe16(&bytes[22], 1);  // planes
    writeLe16(&bytes[24], 8);  // bit count
    return bytes;
}

struct RejectCase {
    std::string name;
    Bytes start;
    std::function<void(Bytes&)> edit;
};

std::vector<RejectCase> rejectCases() {
    const Bytes rgb = bmpFile(2, 2, 24);  // 54 + 2 rows of 8 bytes
    const Bytes mono = bmpFile(1, 1, 1);  // 54 + 2 colour entries + 1 row of 4 bytes
    const auto keep = [](Bytes&) {};
    return {
        // The rules an acceptable file must meet.
        {"empty", {}, keep},
        {"shorter than 54 bytes", rgb, [](Bytes& b) { resizeFile(b, 53); }},
        {"no BM signature", rgb, [](Bytes& b) { b[1] = 'A'; }},
        {"bfSize beyond the length", rgb, [](Bytes& b) { set32(b, kBfSize, 71); }},
        {"header size 41", rgb, [](Bytes& b) { set32(b, kBiSize, 41); }},
        {"header size 108", rgb, [](Bytes& b) { set32(b, kBiSize, 108); }},
        {"depth 0", rgb, [](Bytes& b) { b[kBiBitCount] = 0; }},
        {"depth 2", rgb, [](Bytes& b) { b[kBiBitCount] = 2; }},
        {"depth 64", rgb, [](Bytes& b) { b[kBiBitCount] = 64; }},
        {"8-bit table longer than the bytes", mono, [](Bytes& b) { b[kBiBitCount] = 8; }},
        {"core header with a table longer than the bytes", coreFileWithLongTable(), keep},
        {"no pixel bytes: bfOffBits equals the length", rgb, [](Bytes& b) { set32(b, kBfOffBits, 70); }},
        {"last row cut short", rgb, [](Bytes& b) { resizeFile(b, 69); }},
        {"run-length compressed", rgb, [](Bytes& b) { set32(b, kBiCompression, 1); }},
        {"bit-field masks", rgb, [](Bytes& b) { set32(b, kBiCompression, 3); }},
        // Sizes that would index outside the bytes or the Bitmap's own storage.
        {"width 0", rgb, [](Bytes& b) { set32(b, kBiWidth, 0); }},
        {"height 0", rgb, [](Bytes& b) { set32(b, kBiHeight, 0); }},
        {"negative width", rgb, [](Bytes& b) { set32(b, kBiWidth, static_cast<std::uint32_t>(-2)); }},
        {"negative height (top-down rows)", rgb, [](Bytes& b) { set32(b, kBiHeight, static_cast<std::uint32_t>(-2)); }},
        {"bfOffBits past the end (n would wrap)", rgb, [](Bytes& b) { set32(b, kBfOffBits, 0xFFFFFFF0u); }},
        {"stride x height wraps to 0 in 32 bits", rgb, [](Bytes& b) { setGeometry(b, 0x40000000, 4, 32); }},
        {"stride x height at the largest sizes", rgb, [](Bytes& b) { setGeometry(b, 0x7FFFFFFF, 0x7FFFFFFF, 32); }},
        {"colour table ends past the bytes though 50 + 4 x entries fit", mono,
         [](Bytes& b) {
             resizeFile(b, 58);  // table at 54..61, pixel row at 54..57
             set32(b, kBfOffBits, 54);
         }},
        {"more colours used than the depth can index", bmpFile(1, 1, 1, 2),
         [](Bytes& b) {
             set32(b, kBiClrUsed, 3);
             resizeFile(b, b.size() + 4);  // room for the third entry
         }},
        {"colour count whose table size wraps in 32 bits", mono, [](Bytes& b) { setColours(b, 8, 0x40000000); }},
        {"colour count 0xFFFFFFFF", mono, [](Bytes& b) { setColours(b, 8, 0xFFFFFFFFu); }},
    };
}

TEST(BitmapLoadTest, AcceptsTheFilesTheRejectionsStartFrom) {
    const Bytes starts[] = {bmpFile(2, 2, 24), bmpFile(1, 1, 1), bmpFile(1, 1, 1, 2), bmpFile(3, 5, 8),
                            bmpFile(4, 1, 4, 3)};
    for (const Bytes& bytes : starts) {
        Bitmap bitmap;
        EXPECT_TRUE(bitmap.loadBmp(bytes)) << "depth " << static_cast<int>(bytes[kBiBitCount]);
        EXPECT_EQ(bitmap.toBmpBytes(), bytes);

        // Taking the bytes over instead of copying them gives the same image.
        Bitmap takenOver;
        Bytes moved = bytes;
        EXPECT_TRUE(takenOver.loadBmp(std::move(moved)));
        EXPECT_EQ(takenOver.toBmpBytes(), bytes);
    }
}

TEST(BitmapLoadTest, RejectsEachUnacceptableFileAndLeavesTheBitmapEmpty) {
    for (const RejectCase& c : rejectCases()) {
        SCOPED_TRACE(c.name);
        Bitmap bitmap;
        ASSERT_TRUE(bitmap.createBlank(3, 3, 24));
        ASSERT_TRUE(bitmap.setPixel(1, 1, 0x123456));

        Bytes bytes = c.start;
        c.edit(bytes);
        EXPECT_FALSE(bitmap.loadBmp(bytes));
        EXPECT_TRUE(bitmap.empty());
        EXPECT_EQ(bitmap.bitDepth(), 0xFFFF);
        EXPECT_EQ(bitmap.getPixel(1, 1), 0u);
        EXPECT_TRUE(bitmap.toBmpBytes().empty());

        Bitmap takingOver;
        ASSERT_TRUE(takingOver.createBlank(3, 3, 24));
        EXPECT_FALSE(takingOver.loadBmp(std::move(bytes)));
        EXPECT_TRUE(takingOver.empty());
    }
}

TEST(BitmapLoadTest, PixelIndexPastAShortTableReadsBlack) {
    Bytes bytes = bmpFile(2, 1, 4, 1);  // a table of one entry, made white
    bytes[54] = bytes[55] = bytes[56] = 255;
    bytes[58] = 0x0F;  // pixel 0 uses entry 0, pixel 1 entry 15
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.loadBmp(bytes));
    EXPECT_EQ(bitmap.getPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(bitmap.getPixel(1, 0), 0u);
}

}  // namespace
}  // namespace morvish
