/*
 * Checks the game's fixed texts: that the GBK title and the UTF-8 title are the same words once
 * converted, and how the tile count, the solved notice and the play clock are written from a
 * number of milliseconds.
 */
#include "game_texts.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

namespace practice {
namespace {

// Converts in a single iconv call into a buffer of four bytes per input byte, which is more than
// UTF-8 needs for any GBK character of one or two bytes.
std::string gbkToUtf8(const std::string& gbk) {
    iconv_t convert = iconv_open("UTF-8", "GBK");
    // A marker string instead of an exception or abort, so a missing converter shows up as a
    // failed comparison in the test below.
    if (convert == reinterpret_cast<iconv_t>(-1)) return "(no GBK converter)";
    std::string in = gbk;
    std::string out(in.size() * 4, '\0');
    char* inPtr = &in[0];
    char* outPtr = &out[0];
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    const std::size_t done = iconv(convert, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(convert);
    // An error or leftover input gives a marker that cannot equal the UTF-8 title, so the test
    // fails with readable output.
    if (done == static_cast<std::size_t>(-1) || inLeft != 0) return "(not GBK)";
    // iconv counts down outLeft as it writes, so this trims the buffer to just the converted
    // bytes.
    out.resize(out.size() - outLeft);
    return out;
}

// A board reader finds the game by this fragment, in the wide title or in the title's GBK bytes.
TEST(GameTexts, BothTitlesAreTheSameTextAndHoldTheFragmentAReaderLooksFor) {
    EXPECT_EQ(gbkToUtf8(kTitleGbk), kTitleUtf8);
    EXPECT_NE(std::string(kTitleUtf8).find("连连看角色"), std::string::npos);
    EXPECT_NE(std::string(kTitleGbk).find("\xC1\xAC\xC1\xAC\xBF\xB4\xBD\xC7\xC9\xAB"), std::string::npos);
}

TEST(GameTexts, TilesLeftAndTheNotices) {
    EXPECT_EQ(tilesLeftText(176), "剩余方块：176");
    EXPECT_EQ(tilesLeftText(0), "剩余方块：0");
    EXPECT_EQ(solvedText(61'000), "过关！全部消除，用时 1:01。   F2：新游戏");
}

// Below an hour the clock is m:ss with seconds truncated, so 999 ms is 0:00; from 3,600,000 ms it
// becomes h:mm:ss, so 36,061,000 ms is 10 h, 1 min and 1 s, shown as 10:01:01.
TEST(GameTexts, TheClockShowsMinutesAndSecondsThenHours) {
    const struct {
        unsigned long long ms;
        const char* shown;
    } cases[] = {{0, "0:00"}, {999, "0:00"}, {61'000, "1:01"}, {3'599'999, "59:59"}, {3'600'000, "1:00:00"},
                 {36'061'000, "10:01:01"}};
    for (const auto& c : cases) EXPECT_EQ(clockText(c.ms), c.shown) << c.ms;
}

}  // namespace
}  // namespace practice
