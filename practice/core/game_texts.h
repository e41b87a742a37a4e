#pragma once
// What the game says, in Chinese as its players expect, as UTF-8 (README.md has each in English).
// The title also exists as GBK bytes for the build whose window is a non-Unicode one.

#include <string>

namespace practice {

// "连连看角色 练习盘": the fragment a board reader looks for, then "practice board".
extern const char kTitleUtf8[];
// The same title in GBK (code page 936), as a non-Unicode program stores it.
extern const char kTitleGbk[];

// Written over the title strip the game draws itself.
std::string captionText();
// "Tiles left: N", under the board.
std::string tilesLeftText(int tilesLeft);
// "Solved! Board cleared in m:ss.   F2: new game".
std::string solvedText(unsigned long long solvedAfterMs);
// "No pair can be removed any more.   F2: new game".
std::string stuckText();
// "Click two matching tiles joined by at most three straight lines.   F2: new game".
std::string hintText();

// m:ss, or h:mm:ss from an hour on.
std::string clockText(unsigned long long ms);

}  // namespace practice
