/*
 * Shows a borderless topmost popup filled with one brush colour over the given screen rectangle,
 * prints its handle, then pumps messages until the window is destroyed. Returns 2 if registering
 * the class or creating the window fails.
 */
#include "probe_cover.h"

#include <windows.h>

#include <string>

#include "probe_text.h"

namespace {

// Far from the practice board's background and from any tile's flat parts.
constexpr COLORREF kCoverColour = RGB(40, 90, 160);

LRESULT CALLBACK coverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Refusing activation on clicks keeps the focus where it was, as WS_EX_NOACTIVATE and
    // SW_SHOWNOACTIVATE do at creation.
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    if (message == WM_DESTROY) {
        // The quit message makes GetMessageW return 0, which ends runCover's loop.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int runCover(int left, int top, int width, int height) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = coverProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"MorvishE2ECover";
    windowClass.hbrBackground = CreateSolidBrush(kCoverColour);
    if (!RegisterClassW(&windowClass)) return 2;
    HWND cover = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, windowClass.lpszClassName,
                                 L"e2e cover", WS_POPUP, left, top, width, height, nullptr, nullptr,
                                 windowClass.hInstance, nullptr);
    if (cover == nullptr) return 2;
    ShowWindow(cover, SW_SHOWNOACTIVATE);
    UpdateWindow(cover);
    // Printed only after showing and painting, so a reader of "ready" can count on the cover being
    // on screen.
    writeOut("ready " + std::to_string(reinterpret_cast<std::intptr_t>(cover)) + "\n");

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
