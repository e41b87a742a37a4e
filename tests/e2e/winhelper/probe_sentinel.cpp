/*
 * Runs a small window program whose windows all share one procedure that logs each mouse message
 * they get, with the window's class name and the message parameters, one millisecond-stamped line
 * at a time. runSentinel opens the log, builds three hidden 1 x 1 decoys chained Progman >
 * SHELLDLL_DefView > SysListView32 and then a visible top-level window, and logs "ready" with that
 * window's handle. It then pumps messages until WM_CLOSE on that window posts the quit that ends
 * the loop and logs "done".
 */
#include "probe_sentinel.h"

#include <windows.h>

#include <cstdio>

#include "probe_text.h"

namespace {

std::FILE* sentinelLog = nullptr;
HWND sentinelWindow = nullptr;

void logLine(const std::string& line) {
    // Flushed after every line so a reader polling the file sees each event as it happens;
    // sentinelLog must already be open, which runSentinel ensures before any window exists.
    const std::string stamped = std::to_string(unixMilliseconds()) + " " + line + "\n";
    std::fwrite(stamped.data(), 1, stamped.size(), sentinelLog);
    std::fflush(sentinelLog);
}

bool isMouseMessage(UINT message) {
    // WM_CONTEXTMENU lies outside the WM_MOUSEFIRST..WM_MOUSELAST range, so it is added by name.
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_CONTEXTMENU;
}

std::string roleOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return toUtf8(name);
}

LRESULT CALLBACK decoyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (isMouseMessage(message)) {
        char numbers[96];
        std::snprintf(numbers, sizeof numbers, " 0x%04x %llu %lld", message,
                      static_cast<unsigned long long>(wParam), static_cast<long long>(lParam));
        // Logged as "mouse <class> 0x<message> <wParam> <lParam>", e.g. "mouse Progman 0x0201 1
        // 6553700" for a left button down at 100,100.
        logLine("mouse " + roleOf(window) + numbers);
    }
    // Only the sentinel's own WM_CLOSE ends the program; a decoy's WM_CLOSE falls through to
    // DefWindowProcW.
    if (message == WM_CLOSE && window == sentinelWindow) {
        logLine("closing");
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND makeWindow(const wchar_t* className, const wchar_t* title, DWORD style, HWND parent, int left, int top,
                int width, int height) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = decoyProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    // COLOR_WINDOW + 1 is the Win32 way to name a system colour as a class brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, className, title, style, left, top, width, height, parent, nullptr,
                           windowClass.hInstance, nullptr);
}

}  // namespace

int runSentinel(const std::wstring& logPath, int left, int top) {
    sentinelLog = _wfopen(logPath.c_str(), L"wb");
    if (sentinelLog == nullptr) return 2;

    HWND progman = makeWindow(L"Progman", L"Program Manager", WS_POPUP, nullptr, 0, 0, 1, 1);
    HWND defView = makeWindow(L"SHELLDLL_DefView", L"", WS_CHILD, progman, 0, 0, 1, 1);
    makeWindow(L"SysListView32", L"", WS_CHILD, defView, 0, 0, 1, 1);
    sentinelWindow = makeWindow(L"MorvishE2ESentinel", L"e2e sentinel", WS_POPUP | WS_VISIBLE, nullptr, left,
                                top, 320, 240);
    // Only the sentinel's creation is checked; a missing decoy does not stop the run.
    if (sentinelWindow == nullptr) return 2;
    // Logged as a decimal integer, the same form windowJson uses for hwnd.
    logLine("ready " + std::to_string(reinterpret_cast<std::intptr_t>(sentinelWindow)));

    MSG message;
    // GetMessageW gives 0 on WM_QUIT and -1 on error, and both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    logLine("done");
    std::fclose(sentinelLog);
    return 0;
}
