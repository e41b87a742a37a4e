/*
 * Registers the game's window class, creates the window and runs the message-loop calls in one
 * character set, chosen at build time by PRACTICE_ANSI_WINDOW. Both branches use the same class
 * name, extended style, cursor and icon, and differ only in ANSI versus wide calls and in the
 * title: GBK bytes as they stand, or UTF-8 converted to UTF-16.
 */
#include "window_api.h"

#include "game_texts.h"
#include "text_convert.h"

namespace practice {
namespace {

// Plain ASCII, so the ANSI branch passes it directly and the wide branch converts it with toWide.
const char kClassName[] = "PracticeGameBoard";

}  // namespace

#ifdef PRACTICE_ANSI_WINDOW

bool registerGameClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    windowClass.lpszClassName = kClassName;
    return RegisterClassExA(&windowClass) != 0;
}

HWND createGameWindow(HINSTANCE instance, DWORD style, int left, int top, int width, int height, void* creator) {
    return CreateWindowExA(kGameWindowExStyle, kClassName, kTitleGbk, style, left, top, width, height, nullptr, nullptr,
                           instance, creator);
}

LRESULT defaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

bool peekMessage(MSG& message) { return PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0; }

int getMessage(MSG& message) { return GetMessageA(&message, nullptr, 0, 0); }

void dispatchMessage(const MSG& message) { DispatchMessageA(&message); }

#else

bool registerGameClass(HINSTANCE instance, WNDPROC procedure) {
    static const std::wstring className = toWide(kClassName);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    windowClass.lpszClassName = className.c_str();
    return RegisterClassExW(&windowClass) != 0;
}

HWND createGameWindow(HINSTANCE instance, DWORD style, int left, int top, int width, int height, void* creator) {
    // The last argument reaches the window procedure as lpCreateParams in WM_NCCREATE, where
    // GameWindow::procedure stores it; the toWide temporaries last until the call returns.
    return CreateWindowExW(kGameWindowExStyle, toWide(kClassName).c_str(), toWide(kTitleUtf8).c_str(), style, left, top,
                           width, height, nullptr, nullptr, instance, creator);
}

LRESULT defaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

bool peekMessage(MSG& message) { return PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0; }

// GetMessage's result is returned unchanged: 0 for WM_QUIT and -1 on error, and run() stops on
// either.
int getMessage(MSG& message) { return GetMessageW(&message, nullptr, 0, 0); }

void dispatchMessage(const MSG& message) { DispatchMessageW(&message); }

#endif

}  // namespace practice
