// The page: a stranger that merely carries the game's title, as a browser showing a guide to the
// game does ("连连看角色 攻略 - 网页浏览器"). A normal captioned window that takes the focus,
// about 800 x 600: a white page whose small pictures sit exactly where the game's tile faces do
// (31 x 35 px from client (14, 181)), some of them twins that a reader of faces alone would pair
// and click. It never shows the game's dark-blue board panel. Every mouse message it receives
// goes to LOGFILE, one line each ("<unix ms> mouse 0xMSG WPARAM LPARAM"); it prints
// "ready HWND" once shown and runs until it gets WM_CLOSE.
#pragma once

#include <string>

int runPage(const std::wstring& logPath, int left, int top);
