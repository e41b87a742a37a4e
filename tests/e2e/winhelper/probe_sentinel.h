// The sentinel: decoy windows that record every mouse message reaching them. It stands where
// stray clicks would land: a visible top-level window, and the desktop icon view chain
// (Progman > SHELLDLL_DefView > SysListView32) that posted mouse input falls back to for
// window 0. Runs until its top-level window gets WM_CLOSE.
#pragma once

#include <string>

int runSentinel(const std::wstring& logPath, int left, int top);
