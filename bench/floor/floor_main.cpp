// The floor of the whole-program benchmark: the least any program of Morvish's kind can do on
// Home. It finds the game window by its title, captures that window once (its rectangle, its
// window DC, BitBlt, GetDIBits), and posts the clicks it was given before Home, each as the
// same three messages Morvish posts, all at once, from the hotkey message itself: no reading,
// no solving, no timer. Whatever time Morvish needs beyond this is Morvish's own.
//
//   Morvish-floor.exe [--marks] CLICKS_FILE
//
// --marks: the latency marks of Morvish-marks.exe (src/platform/win32/latency_marks.h) after the
// same calls, written to stderr after each Home.
//
// CLICKS_FILE holds "<x> <y>" client points, one click a line. The benchmark writes it before
// each Home and sends kLoadClicks (SendMessage, so the load is done when the call returns); the
// answer is the number of clicks loaded. Never shipped: it stands in for Morvish.exe in the
// benchmark's runs, so its window has Morvish's title and label (control 1004) and its label
// texts, which the harness waits on.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include "platform/win32/latency_marks.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr UINT kLoadClicks = WM_APP + 1;
constexpr int kHomeHotkey = 1;
constexpr int kLabelId = 1004;
constexpr wchar_t kTitle[] = L"Zeredire4.6";
// The practice game's whole title: knowing it, one FindWindow call finds the game, the least a
// lookup by title can cost (Morvish looks for the title's first words among the windows).
constexpr wchar_t kGameTitle[] = L"连连看角色 练习盘";
constexpr wchar_t kLabelReady[] = L"在游戏中按Home键瞬连";
constexpr wchar_t kLabelNoGame[] = L"没有找到游戏窗口";

std::wstring clicksPath;
std::vector<LPARAM> clickPoints;  // packed as the lParam Morvish posts
std::vector<std::uint8_t> pixels;  // kept between Homes, as a capture buffer would be
HWND label = nullptr;

LRESULT loadClicks() {
    clickPoints.clear();
    FILE* file = _wfopen(clicksPath.c_str(), L"rb");
    if (file == nullptr) return -1;
    unsigned x = 0;
    unsigned y = 0;
    while (std::fscanf(file, "%u %u", &x, &y) == 2) clickPoints.push_back(static_cast<LPARAM>(MAKELPARAM(x, y)));
    std::fclose(file);
    return static_cast<LRESULT>(clickPoints.size());
}

// The window's pixels at 24 bits per pixel, as Morvish reads them.
void captureOnce(HWND game) {
    RECT rect{};
    GetWindowRect(game, &rect);
    MORVISH_MARK("GetWindowRect");
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    HDC windowDC = GetWindowDC(game);
    MORVISH_MARK("GetWindowDC");
    HDC memoryDC = CreateCompatibleDC(windowDC);
    MORVISH_MARK("CreateCompatibleDC");
    HBITMAP bitmap = CreateCompatibleBitmap(windowDC, width, height);
    MORVISH_MARK("CreateCompatibleBitmap");
    HGDIOBJ previous = SelectObject(memoryDC, bitmap);
    BitBlt(memoryDC, 0, 0, width, height, windowDC, 0, 0, SRCCOPY);
    MORVISH_MARK("BitBlt");
    SelectObject(memoryDC, previous);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    pixels.resize(rowBytes * static_cast<std::size_t>(height > 0 ? height : 0));
    GetDIBits(memoryDC, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    MORVISH_MARK("GetDIBits");

    DeleteObject(bitmap);
    DeleteDC(memoryDC);
    MORVISH_MARK("DeleteDC");
    ReleaseDC(game, windowDC);
    MORVISH_MARK("ReleaseDC");
}

void onHome() {
    HWND game = FindWindowW(nullptr, kGameTitle);
    MORVISH_MARK("find: FindWindowW");
    if (game == nullptr) {
        SetWindowTextW(label, kLabelNoGame);
        return;
    }
    captureOnce(game);
    for (LPARAM point : clickPoints) {
        PostMessageA(game, WM_MOUSEMOVE, 2, point);
        MORVISH_MARK("PostMessageA");
        PostMessageA(game, WM_LBUTTONDOWN, 1, point);
        MORVISH_MARK("PostMessageA");
        PostMessageA(game, WM_LBUTTONUP, 0, point);
        MORVISH_MARK("PostMessageA");
    }
    SetWindowTextW(label, kLabelReady);
    MORVISH_MARK("SetWindowTextW");
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_HOTKEY:
            MORVISH_MARK("WM_HOTKEY");
            if (wParam == kHomeHotkey) onHome();
            MORVISH_MARK("handled: WM_HOTKEY");
            MORVISH_MARKS_FLUSH();
            return 0;
        case kLoadClicks: return loadClicks();
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    const bool marks = args != nullptr && count == 3 && std::wstring(args[1]) == L"--marks";
    if (args == nullptr || (count != 2 && !marks)) {
        MessageBoxW(nullptr, L"usage: Morvish-floor.exe [--marks] CLICKS_FILE", kTitle, MB_OK);
        return 2;
    }
    if (marks) morvish::latency::enable();
    clicksPath = args[count - 1];
    LocalFree(args);

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"MorvishFloor";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, kTitle, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                                  CW_USEDEFAULT, CW_USEDEFAULT, 260, 90, nullptr, nullptr, instance, nullptr);
    label = CreateWindowExW(0, L"STATIC", kLabelReady, WS_CHILD | WS_VISIBLE, 8, 8, 236, 36, window,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kLabelId)), instance, nullptr);
    if (window == nullptr || label == nullptr || !RegisterHotKey(window, kHomeHotkey, 0, VK_HOME)) return 1;
    ShowWindow(window, SW_SHOW);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
