// Choosing the image of the program's icon file for the notification area,
// and reading icon files that do not hold together.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake/fake_platform.h"
#include "shell/icon_file.h"
#include "shell_test_support.h"

namespace morvish {
namespace {

using shell_test::iconFile;
using shell_test::IconImageShape;
using shell_test::putU16;
using shell_test::putU32;

// The 1-based position of the image that selectIconImage chose, read from the
// marker that iconFile puts into every image; 0 for none.
int chosenImage(const std::vector<std::uint8_t>& file, int width) {
    // selectIconImage gives the chosen image's offset into the file; with no image the helper
    // returns 0, which no marker uses because iconFile numbers its images from 1.
    const std::optional<IconImage> image = selectIconImage(file, width);
    if (!image) return 0;
    // Bytes 14 and 15 of the image's 40-byte DIB header hold its bits per pixel, little-endian;
    // the shift binds tighter than the or, so the high byte lands in bits 8 to 15.
    const std::uint32_t bitCount = file[image->offset + 14] | file[image->offset + 15] << 8;
    // A colour table of four bytes per entry follows the header only up to 8 bits per pixel. At 4
    // bits it has 16 entries, 64 bytes, so the marker sits 104 bytes into the image; at 8 bits the
    // table is 1024 bytes; above 8 bits there is no table and the marker is at byte 40.
    const std::size_t table = bitCount <= 8 ? (std::size_t{1} << bitCount) * 4 : 0;
    return file[image->offset + 40 + table];
}

// Images are listed in directory order, and width is the size asked for.
struct SelectionCase {
    std::string name;
    std::vector<IconImageShape> images;
    int width;
    int expected;  // 1-based image
};

class IconSelection : public ::testing::TestWithParam<SelectionCase> {};

// Per the cases below, an image fits when its width equals the one asked and its directory colour
// count is 16 or 0, while 2 and 8 do not fit. The first fitting image wins: {32,16,4},{16,16,4}
// asked at 16 gives 2. With none fitting, the last image is taken, so a lone 48-pixel image is
// returned when 32 is asked.
TEST_P(IconSelection, TakesTheFirstImageOfTheWidthWithSixteenColoursOrElseTheLast) {
    const SelectionCase& c = GetParam();
    EXPECT_EQ(chosenImage(iconFile(c.images), c.width), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    IconFile, IconSelection,
    ::testing::Values(
        SelectionCase{"SixteenFirst", {{16, 16, 4}, {32, 16, 4}}, 16, 1},
        SelectionCase{"ThirtyTwoAsked", {{16, 16, 4}, {32, 16, 4}}, 32, 2},
        SelectionCase{"SixteenSecond", {{32, 16, 4}, {16, 16, 4}}, 16, 2},
        SelectionCase{"TwoColoursAreTooFew", {{16, 2, 1}, {32, 16, 4}, {16, 0, 8}}, 16, 3},
        SelectionCase{"EightColoursAreTooFew", {{16, 8, 4}, {32, 16, 4}}, 16, 2},
        SelectionCase{"ZeroMeansManyColours", {{16, 0, 8}, {16, 16, 4}}, 16, 1},
        SelectionCase{"FirstOfTwoFitting", {{16, 16, 4}, {16, 0, 8}}, 16, 1},
        SelectionCase{"NoneFitsTakesTheLast", {{32, 16, 4}, {48, 0, 8}}, 16, 2},
        SelectionCase{"OnlyOneImage", {{48, 16, 4}}, 32, 1}),
    [](const auto& info) { return info.param.name; });

// Bytes that must give no image at all: each changes one thing in a good file.
struct MalformedCase {
    std::string name;
    // Changes one field or the length of a good file, in place; the file holds a single 16 x 16
    // image at 4 bits.
    void (*spoil)(std::vector<std::uint8_t>& file);
};

class MalformedIconFile : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedIconFile, GivesNoImage) {
    // Asking for both widths shows that a spoilt file gives no image, whether or not its one image
    // fits the width.
    std::vector<std::uint8_t> file = iconFile({{16, 16, 4}});
    GetParam().spoil(file);
    EXPECT_FALSE(selectIconImage(file, 16).has_value());
    EXPECT_FALSE(selectIconImage(file, 32).has_value());
}

// Offsets follow iconFile. The header holds the reserved word at 0, the type at 2 and the count at
// 4. The one directory entry starts at 6, with the image size at 6+8 and the offset at 6+12. The
// image starts at 22, and its DIB header has the header-size word at +0, the width at +4 and the
// bit count at +14.
INSTANTIATE_TEST_SUITE_P(
    IconFile, MalformedIconFile,
    ::testing::Values(
        MalformedCase{"Empty", [](auto& f) { f.clear(); }},
        MalformedCase{"ShorterThanItsHeader", [](auto& f) { f.resize(5); }},
        MalformedCase{"CursorFile", [](auto& f) { putU16(f, 2, 2); }},
        MalformedCase{"ReservedNotZero", [](auto& f) { putU16(f, 0, 1); }},
        MalformedCase{"NoImages", [](auto& f) { putU16(f, 4, 0); }},
        MalformedCase{"DirectoryLongerThanTheFile", [](auto& f) { putU16(f, 4, 0x1000); }},
        MalformedCase{"DirectoryCutShort", [](auto& f) { f.resize(6 + 10); }},
        MalformedCase{"ImageStartsPastTheEnd", [](auto& f) { putU32(f, 6 + 12, static_cast<std::uint32_t>(f.size() + 1)); }},
        MalformedCase{"ImageRunsPastTheEnd", [](auto& f) { f.pop_back(); }},
        MalformedCase{"ImageSizeZero", [](auto& f) { putU32(f, 6 + 8, 0); }},
        MalformedCase{"OffsetAndSizeWrapAround",
                      [](auto& f) {
                          // Size 0x20 plus offset 0xFFFFFFF0 is 0x100000010, which wraps in 32
                          // bits to 0x10, inside the 318-byte file; the pair must be rejected all
                          // the same.
                          putU32(f, 6 + 8, 0x20);
                          putU32(f, 6 + 12, 0xFFFFFFF0u);
                      }},
        MalformedCase{"HeaderClaimsALargerImage", [](auto& f) { putU32(f, 22 + 4, 32); }},
        MalformedCase{"HeaderClaimsMoreColours", [](auto& f) { putU16(f, 22 + 14, 8); }},
        MalformedCase{"HeaderClaimsAHugeColourTable", [](auto& f) { putU32(f, 22 + 32, 0x40000000u); }},
        MalformedCase{"UnknownBitCount", [](auto& f) { putU16(f, 22 + 14, 3); }},
        MalformedCase{"NotADibHeader", [](auto& f) { putU32(f, 22, 12); }},
        MalformedCase{"NegativeWidth", [](auto& f) { putU32(f, 22 + 4, 0xFFFFFFF0u); }}),
    [](const auto& info) { return info.param.name; });

// The file is cut back to its header and one directory entry, 22 bytes, and the PNG signature plus
// a chunk length is appended. The entry's offset of 22 therefore still points at it, and only its
// size is rewritten. The image comes back with that offset and size although it has no DIB header.
TEST(IconFile, AcceptsAPngImageAsItStands) {
    std::vector<std::uint8_t> file = iconFile({{16, 16, 4}});
    const std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    file.resize(22);
    file.insert(file.end(), std::begin(png), std::end(png));
    putU32(file, 6 + 8, sizeof png);
    const std::optional<IconImage> image = selectIconImage(file, 16);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->offset, 22u);
    EXPECT_EQ(image->size, sizeof png);
}

TEST(IconFile, MakesTheIconAtSixteenPixelsFromTheChosenImage) {
    fake::FakePlatform platform;
    // The 16-pixel image is listed second, so the size passed must be that of the second image,
    // which selectIconImage is asked for again below.
    const std::vector<std::uint8_t> file = iconFile({{32, 16, 4}, {16, 16, 4}});
    const Handle icon = makeIconFromFile(platform, file);
    EXPECT_NE(icon, 0);
    ASSERT_EQ(platform.countCalls("CreateIconFromResourceEx"), 1u);
    const auto& call = platform.calls[platform.indexOfCall("CreateIconFromResourceEx")];
    const std::optional<IconImage> second = selectIconImage(file, 16);
    ASSERT_TRUE(second.has_value());
    // size, icon, version 3.0, 16 x 16, default colours
    EXPECT_EQ(call.args, (std::vector<std::intptr_t>{static_cast<std::intptr_t>(second->size), 1, 0x00030000, 16, 16, 0}));
}

TEST(IconFile, FallsBackToThirtyTwoPixelsWhenSixteenGivesNoIcon) {
    fake::FakePlatform platform;
    // The fake refuses an icon at width 16, so a second attempt at 32 has to follow; args[3] is
    // the width passed.
    platform.refusedIconWidths = {16};
    const Handle icon = makeIconFromFile(platform, iconFile({{16, 16, 4}, {32, 16, 4}}));
    EXPECT_NE(icon, 0);
    std::vector<std::intptr_t> widths;
    for (const auto& call : platform.calls) {
        if (call.name == "CreateIconFromResourceEx") widths.push_back(call.args[3]);
    }
    EXPECT_EQ(widths, (std::vector<std::intptr_t>{16, 32}));
}

// Each refused width costs one call, so the real icon file makes two. The empty input and the text
// never get past reading the file, and refused attempts leave no icon handle alive.
TEST(IconFile, GivesNoIconWhenNeitherSizeWorksOrTheBytesAreNoIconFile) {
    fake::FakePlatform platform;
    platform.refusedIconWidths = {16, 32};
    EXPECT_EQ(makeIconFromFile(platform, iconFile({{16, 16, 4}, {32, 16, 4}})), 0);
    EXPECT_EQ(makeIconFromFile(platform, {}), 0);
    EXPECT_EQ(makeIconFromFile(platform, {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'c', 'o', 'n'}), 0);
    EXPECT_EQ(platform.countCalls("CreateIconFromResourceEx"), 2u);  // only the real icon file got that far
    EXPECT_TRUE(platform.liveIcons.empty());
}

}  // namespace
}  // namespace morvish
