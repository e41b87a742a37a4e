/*
 * Holds the game's fixed strings and builds its status lines. clockText formats the elapsed time
 * that solvedText puts into the solved message.
 */
#include "game_texts.h"

#include <cstdio>

namespace practice {

const char kTitleUtf8[] = "连连看角色 练习盘";
// The title's bytes are written as hex escapes, so they do not depend on the source file's
// encoding.
const char kTitleGbk[] = "\xC1\xAC\xC1\xAC\xBF\xB4\xBD\xC7\xC9\xAB \xC1\xB7\xCF\xB0\xC5\xCC";

std::string captionText() { return kTitleUtf8; }

std::string tilesLeftText(int tilesLeft) { return "剩余方块：" + std::to_string(tilesLeft); }

std::string solvedText(unsigned long long solvedAfterMs) {
    return "过关！全部消除，用时 " + clockText(solvedAfterMs) + "。   F2：新游戏";
}

std::string stuckText() { return "已经没有能消除的牌了。   F2：新游戏"; }

std::string hintText() { return "点两张相同的牌，能用不超过三段直线连起来就消掉。   F2：新游戏"; }

std::string clockText(unsigned long long ms) {
    const unsigned long long seconds = ms / 1000;
    char text[32];
    // For example, 3725000 ms is 3725 s, giving "1:02:05"; 65000 ms gives "1:05". Partial seconds
    // are dropped.
    if (seconds >= 3600) {
        std::snprintf(text, sizeof text, "%llu:%02u:%02u", seconds / 3600, static_cast<unsigned>(seconds / 60 % 60),
                      static_cast<unsigned>(seconds % 60));
    } else {
        std::snprintf(text, sizeof text, "%llu:%02u", seconds / 60, static_cast<unsigned>(seconds % 60));
    }
    return text;
}

}  // namespace practice
