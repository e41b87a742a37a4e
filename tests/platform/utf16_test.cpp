// The UTF-8 texts of the source become the UTF-16 of the wide calls.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/utf16.h"

namespace morvish {
namespace {

TEST(Utf16, ConvertsTheProgramsTexts) {
    EXPECT_EQ(toUtf16("Zeredire4.6"), u"Zeredire4.6");
    EXPECT_EQ(toUtf16("错误"), (std::u16string{0x9519, 0x8BEF}));
    EXPECT_EQ(toUtf16("“SkinH_EL.dll”"), u"\u201CSkinH_EL.dll\u201D");
    EXPECT_EQ(toUtf16("使用说明："), u"\u4F7F\u7528\u8BF4\u660E\uFF1A");
    EXPECT_EQ(toUtf16(""), u"");
}

TEST(Utf16, WritesCharactersBeyondTheBasicPlaneAsSurrogatePairs) {
    EXPECT_EQ(toUtf16("\xF0\x9F\x80\x84"), (std::u16string{0xD83C, 0xDC04}));  // U+1F004
    EXPECT_EQ(toUtf8(std::u16string{0xD83C, 0xDC04}), "\xF0\x9F\x80\x84");
}

TEST(Utf16, ReplacesEveryMalformedByteWithTheReplacementCharacter) {
    struct Case {
        std::string bytes;
        std::u16string expected;
    };
    const std::vector<Case> cases = {
        {"\xC1\xAC", u"\uFFFD\uFFFD"},          // GBK bytes are not UTF-8
        {"a\xE9", u"a\uFFFD"},                  // cut short at the end
        {"\xE9\x94x", u"\uFFFD\uFFFDx"},        // cut short by a plain byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},          // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\x80", u"\uFFFD"},                    // a lone continuation byte
    };
    for (const auto& c : cases) EXPECT_EQ(toUtf16(c.bytes), c.expected) << c.bytes.size() << " bytes";
}

TEST(Utf16, ReplacesUnpairedSurrogatesOnTheWayBack) {
    EXPECT_EQ(toUtf8(std::u16string{0xD800, u'a'}), "\xEF\xBF\xBD" "a");
    EXPECT_EQ(toUtf8(std::u16string{0xDC00}), "\xEF\xBF\xBD");
    EXPECT_EQ(toUtf8(u"在游戏中按Home键瞬连"), "在游戏中按Home键瞬连");
}

}  // namespace
}  // namespace morvish
