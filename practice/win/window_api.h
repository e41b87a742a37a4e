#pragma once
// The calls whose character set decides whether the game's window is a Unicode or a non-Unicode
// one. Built with PRACTICE_ANSI_WINDOW, the class and window are made with the ANSI calls and the
// title is GBK bytes, as an old non-Unicode game stores it; the window's messages then go through
// the ANSI calls as well, so nothing converts its texts behind its back. All else is shared.

#include <windows.h>

namespace practice {

// An application window: it gets a taskbar button whatever its style.
constexpr DWORD kGameWindowExStyle = WS_EX_APPWINDOW;

bool registerGameClass(HINSTANCE instance, WNDPROC procedure);
HWND createGameWindow(HINSTANCE instance, DWORD style, int left, int top, int width, int height, void* creator);
LRESULT defaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool peekMessage(MSG& message);
int getMessage(MSG& message);
void dispatchMessage(const MSG& message);

}  // namespace practice
