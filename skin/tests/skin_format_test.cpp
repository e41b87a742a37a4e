/*
 * Google Test checks of the skin file format: parseSkin is fed strings as raw bytes, readSkinFile
 * and loadSkinScheme are fed files written to a fresh temporary directory, and the shipped
 * china.she is loaded from the source tree. The cases pin down the format's rules: layouts that
 * must parse alike, inputs that must be refused, the optional caption colour and font, the font
 * face and size limits, and the inclusive file size limit. Most tests build on one minimal valid
 * file and compare against its three colours.
 */
#include "../skin_format.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace skin {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::optional<SkinScheme> parseText(const std::string& text)
{
    return parseSkin(bytesOf(text));
}

// The smallest usable file: the magic line followed by the three required colours; no caption
// colour and no font.
const std::string kValidSkin =
    "MORVISH-SKIN 1\n"
    "window.background = #F4ECD8\n"
    "text.colour = #2B2B2B\n"
    "groupbox.frame = #B22222\n";

constexpr SkinColour kBackground{0xF4, 0xEC, 0xD8};
constexpr SkinColour kText{0x2B, 0x2B, 0x2B};
constexpr SkinColour kFrame{0xB2, 0x22, 0x22};

void expectValidSkinColours(const std::optional<SkinScheme>& scheme)
{
    ASSERT_TRUE(scheme.has_value());
    EXPECT_EQ(scheme->windowBackground, kBackground);
    EXPECT_EQ(scheme->textColour, kText);
    EXPECT_EQ(scheme->groupBoxFrame, kFrame);
}

// Without groupbox.caption the caption takes the text colour, and without font.face the scheme has
// no font.
TEST(SkinFormat, MinimalFileGivesItsColoursWithCaptionInTextColourAndNoFont)
{
    const auto scheme = parseText(kValidSkin);
    expectValidSkinColours(scheme);
    ASSERT_TRUE(scheme.has_value());
    EXPECT_EQ(scheme->groupBoxCaption, kText);
    EXPECT_FALSE(scheme->font.has_value());
}

// Line ends, a byte order mark, whitespace, comments, hex digit case, key order and unknown keys
// must not change the three colours read.
TEST(SkinFormat, LayoutVariantsOfTheSameFileParseAlike)
{
    const std::vector<std::string> variants = {
        // CR LF line ends, as Notepad writes them.
        "MORVISH-SKIN 1\r\nwindow.background = #F4ECD8\r\ntext.colour = #2B2B2B\r\ngroupbox.frame = #B22222\r\n",
        // UTF-8 byte order mark before the magic line.
        "\xEF\xBB\xBF" + kValidSkin,
        // No line end after the last line.
        kValidSkin.substr(0, kValidSkin.size() - 1),
        // Comments, blank lines, tabs and spaces, lower-case hexadecimal digits.
        "  MORVISH-SKIN 1\t\n# paper and ink\n\n   \t\nwindow.background=#f4ecd8\n"
        "\t# indented comment\ntext.colour\t=\t#2b2b2b   \n  groupbox.frame =   #b22222\n",
        // Keys in another order.
        "MORVISH-SKIN 1\ngroupbox.frame = #B22222\ntext.colour = #2B2B2B\nwindow.background = #F4ECD8\n",
        // Keys this engine does not know, whatever their values say.
        kValidSkin + "menu.highlight = #123456\nscrollbar.style = 3 rounded = yes\nx = \n",
    };
    // SCOPED_TRACE prints the offending variant when an expectation inside fails.
    for (const std::string& text : variants) {
        SCOPED_TRACE(text);
        expectValidSkinColours(parseText(text));
    }
}

struct UnusableCase {
    const char* what;
    std::string text;
};

// A file is refused as a whole for any one fault: a missing or altered magic line, a malformed
// line or key, a repeated key (unknown ones too), a missing required colour, a colour not exactly
// # and six hex digits, a bad font entry, or bytes that are not clean UTF-8 text.
TEST(SkinFormat, MalformedFilesAreUnusable)
{
    const std::string tail = "text.colour = #2B2B2B\ngroupbox.frame = #B22222\n";
    const std::string head = "MORVISH-SKIN 1\nwindow.background = #F4ECD8\n";
    const std::vector<UnusableCase> cases = {
        {"empty file", ""},
        {"only the magic line", "MORVISH-SKIN 1\n"},
        {"no magic line", "window.background = #F4ECD8\n" + tail},
        {"other version", "MORVISH-SKIN 2\nwindow.background = #F4ECD8\n" + tail},
        {"magic in lower case", "morvish-skin 1\nwindow.background = #F4ECD8\n" + tail},
        {"comment before the magic line", "# skin\n" + head + tail},
        {"line without equals sign", head + tail + "font.face SimSun\n"},
        {"key in upper case", head + tail + "Menu.Colour = #000000\n"},
        {"key with a space inside", head + tail + "menu colour = #000000\n"},
        {"empty key", head + tail + "= #000000\n"},
        {"known key twice", head + tail + "text.colour = #2B2B2B\n"},
        {"unknown key twice", head + tail + "menu.x = 1\nmenu.x = 1\n"},
        {"background missing", "MORVISH-SKIN 1\n" + tail},
        {"text colour missing", head + "groupbox.frame = #B22222\n"},
        {"frame missing", head + "text.colour = #2B2B2B\n"},
        {"American spelling is not the key", head + "text.color = #2B2B2B\ngroupbox.frame = #B22222\n"},
        {"colour too short", head + "text.colour = #2B2B2\ngroupbox.frame = #B22222\n"},
        {"colour in three digits", head + "text.colour = #222\ngroupbox.frame = #B22222\n"},
        {"colour without hash", head + "text.colour = 2B2B2B\ngroupbox.frame = #B22222\n"},
        {"colour with a non-hex digit", head + "text.colour = #2B2G2B\ngroupbox.frame = #B22222\n"},
        {"colour followed by a comment", head + "text.colour = #2B2B2B # ink\ngroupbox.frame = #B22222\n"},
        {"colour name", head + "text.colour = black\ngroupbox.frame = #B22222\n"},
        {"bad caption colour", head + tail + "groupbox.caption = #12345\n"},
        {"font size without a face", head + tail + "font.size = 9\n"},
        {"font size below range", head + tail + "font.face = SimSun\nfont.size = 5\n"},
        {"font size above range", head + tail + "font.face = SimSun\nfont.size = 73\n"},
        {"font size with unit", head + tail + "font.face = SimSun\nfont.size = 9pt\n"},
        {"negative font size", head + tail + "font.face = SimSun\nfont.size = -9\n"},
        {"empty font face", head + tail + "font.face =\n"},
        {"font face of 32 characters", head + tail + "font.face = " + std::string(32, 'F') + "\n"},
        {"invalid UTF-8 byte", head + tail + "# \xB0\xE5\n"},
        {"overlong UTF-8 slash", head + tail + "# \xC0\xAF\n"},
        {"UTF-8 encoded surrogate", head + tail + "# \xED\xA0\x80\n"},
        {"truncated UTF-8 at the end", head + tail + "# \xE6\xA5"},
        {"NUL byte", head + std::string("# a\0b\n", 6) + tail},
        {"lone carriage return", head + "# a\rb\n" + tail},
        {"control character", head + "# \x1B[0m\n" + tail},
    };
    for (const UnusableCase& unusable : cases) {
        SCOPED_TRACE(unusable.what);
        EXPECT_FALSE(parseText(unusable.text).has_value());
    }
}

// The optional entries override the defaults: the caption gets its own colour, and the face and
// size are kept as written.
TEST(SkinFormat, OptionalCaptionColourAndFontAreRead)
{
    const auto scheme = parseText(kValidSkin + "groupbox.caption = #8B0000\nfont.face = Microsoft YaHei\nfont.size = 12\n");
    ASSERT_TRUE(scheme.has_value());
    EXPECT_EQ(scheme->groupBoxCaption, (SkinColour{0x8B, 0x00, 0x00}));
    ASSERT_TRUE(scheme->font.has_value());
    EXPECT_EQ(scheme->font->face, "Microsoft YaHei");
    EXPECT_EQ(scheme->font->points, 12);
}

// The face must fit 31 UTF-16 units, leaving room for the terminator in LF_FACESIZE. For example,
// 10 + 5 × 2 + 11 = 31 units fits even though it is 51 bytes, 29 + 2 fits, and 30 + 2 = 32 is
// refused.
TEST(SkinFormat, FontFaceLimitCountsUtf16UnitsNotBytes)
{
    struct FaceCase {
        std::string face;
        bool usable;
    };
    const std::string kaiti = "\xE6\xA5\xB7\xE4\xBD\x93";  // 楷体: 6 bytes, 2 units
    const std::string clef = "\xF0\x9D\x84\x9E";          // U+1D11E: 4 bytes, 2 units
    const std::vector<FaceCase> cases = {
        {kaiti, true},
        {std::string(31, 'F'), true},
        {std::string(10, 'F') + kaiti + kaiti + kaiti + kaiti + kaiti + std::string(11, 'F'), true},
        {std::string(29, 'F') + clef, true},
        {std::string(30, 'F') + clef, false},
    };
    for (const FaceCase& faceCase : cases) {
        SCOPED_TRACE(faceCase.face);
        const auto scheme = parseText(kValidSkin + "font.face = " + faceCase.face + "\n");
        ASSERT_EQ(scheme.has_value(), faceCase.usable);
        if (!faceCase.usable) continue;
        ASSERT_TRUE(scheme->font.has_value());
        EXPECT_EQ(scheme->font->face, faceCase.face);
        // A face given without font.size gets kDefaultFontPoints.
        EXPECT_EQ(scheme->font->points, kDefaultFontPoints);
    }
}

// Both ends of the range are accepted; the malformed cases show that 5 and 73 fall outside it.
TEST(SkinFormat, FontSizeBoundsAreInclusive)
{
    for (const int points : {kMinFontPoints, kMaxFontPoints}) {
        const auto scheme = parseText(kValidSkin + "font.face = SimSun\nfont.size = " + std::to_string(points) + "\n");
        ASSERT_TRUE(scheme.has_value() && scheme->font.has_value()) << points;
        EXPECT_EQ(scheme->font->points, points);
    }
}

// A trailing comment pads the valid file to the wanted size.
std::string paddedSkin(std::size_t size)
{
    // The comment line is filled with x so that the result is exactly size bytes; size must be at
    // least two more than kValidSkin's length.
    std::string text = kValidSkin + "#";
    text.append(size - text.size() - 1, 'x');
    text += "\n";
    return text;
}

// The limit is inclusive: a file of exactly kMaxSkinFileBytes parses.
TEST(SkinFormat, FileOfExactlyTheLimitParsesAndOneByteMoreDoesNot)
{
    EXPECT_TRUE(parseText(paddedSkin(kMaxSkinFileBytes)).has_value());
    EXPECT_FALSE(parseText(paddedSkin(kMaxSkinFileBytes + 1)).has_value());
}

class SkinFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The run's random seed plus a counter shared by every fixture instance gives each test
        // its own directory, so a failed cleanup cannot leak files into the next test.
        static std::atomic<int> counter{0};
        directory_ = std::filesystem::temp_directory_path() /
                     ("skin_format_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                      std::to_string(counter++));
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::string write(const std::string& name, const std::string& content)
    {
        const std::filesystem::path path = directory_ / name;
        // Binary mode writes the bytes unchanged, with no line-end translation; the temporary
        // stream is closed at the end of the statement, before the file is read.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    std::filesystem::path directory_;
};

// The bytes are returned unparsed, so the limit file comes back at its full size; one byte over, a
// missing file, an empty path and a null path all give nothing.
TEST_F(SkinFileTest, ReadingIsBoundedAndFailsOnMissingFiles)
{
    const auto limit = readSkinFile(write("limit.she", paddedSkin(kMaxSkinFileBytes)).c_str());
    ASSERT_TRUE(limit.has_value());
    EXPECT_EQ(limit->size(), kMaxSkinFileBytes);

    EXPECT_FALSE(readSkinFile(write("large.she", paddedSkin(kMaxSkinFileBytes + 1)).c_str()).has_value());
    EXPECT_FALSE(readSkinFile((directory_ / "missing.she").string().c_str()).has_value());
    EXPECT_FALSE(readSkinFile("").has_value());
    EXPECT_FALSE(readSkinFile(nullptr).has_value());
}

// Only an empty or null password is accepted; any other text, even a single space, refuses an
// otherwise valid file, and a valid password cannot rescue an unparseable file.
TEST_F(SkinFileTest, OnlyAnEmptyOrAbsentPasswordOpensOurFiles)
{
    const std::string path = write("paper.she", kValidSkin);
    expectValidSkinColours(loadSkinScheme(path.c_str(), ""));
    expectValidSkinColours(loadSkinScheme(path.c_str(), nullptr));
    for (const char* password : {"x", " ", "china"}) {
        SCOPED_TRACE(password);
        EXPECT_FALSE(loadSkinScheme(path.c_str(), password).has_value());
    }
    EXPECT_FALSE(loadSkinScheme(write("bad.she", "MORVISH-SKIN 1\n").c_str(), "").has_value());
}

// The skin file as shipped, found beside this test's own source directory.
std::string shippedSkinPath()
{
    // __FILE__ locates this source, so the skin is looked for in the directory above tests.
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "china.she").string();
}

TEST(ShippedSkin, ChinaSkinIsUsable)
{
    const auto scheme = loadSkinScheme(shippedSkinPath().c_str(), "");
    ASSERT_TRUE(scheme.has_value());
    // Ink on paper: the text must stand out from the background.
    const auto brightness = [](const SkinColour& c) { return c.red * 299 + c.green * 587 + c.blue * 114; };
    EXPECT_GT(brightness(scheme->windowBackground) - brightness(scheme->textColour), 100 * 1000);
}

}  // namespace
}  // namespace skin
