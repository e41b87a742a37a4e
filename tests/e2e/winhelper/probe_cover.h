// The cover: a plain, borderless, always-on-top window of one flat colour, standing for anything
// that lies over a game's board for a moment (a dialog, a menu screen, a window dragged across).
// It prints "ready HWND" once shown and runs until it gets WM_CLOSE; it never takes the focus.
#pragma once

int runCover(int left, int top, int width, int height);
