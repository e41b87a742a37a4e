// Posts left clicks to the practice game from another process, as a board solver does:
// for each click WM_MOUSEMOVE (wParam 2), WM_LBUTTONDOWN (1), WM_LBUTTONUP (0), all with
// lParam = x + y * 65536 in client coordinates, queued with PostMessageA and never waited on.
//
//   PracticePostClicks [--title TEXT] [--wait-ms N] ITEM...
//     C,R    the tile of column C, row R, clicked at (31 C - 2, 34 R + 163)
//     @X,Y   the client point (X, Y)
//
// The window is the first visible top-level window whose title contains TEXT (default
// "练习盘"). Prints the window handle and its title as GetWindowTextA returns it (hex bytes,
// so the code page shows). Exit codes: 0 posted, 1 no window, 2 bad arguments.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Point {
    int x;
    int y;
};

struct Search {
    std::wstring fragment;
    HWND found;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (!IsWindowVisible(window)) return TRUE;
    wchar_t title[512];
    const int length = GetWindowTextW(window, title, 512);
    if (std::wstring(title, static_cast<std::size_t>(length)).find(search->fragment) == std::wstring::npos) return TRUE;
    search->found = window;
    return FALSE;
}

HWND findWindow(const std::wstring& fragment, unsigned waitMs) {
    const ULONGLONG deadline = GetTickCount64() + waitMs;
    for (;;) {
        Search search{fragment, nullptr};
        EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found || GetTickCount64() >= deadline) return search.found;
        Sleep(50);
    }
}

bool parsePair(const char* text, int& a, int& b) {
    char* end = nullptr;
    a = static_cast<int>(std::strtol(text, &end, 10));
    if (end == text || *end != ',') return false;
    const char* second = end + 1;
    b = static_cast<int>(std::strtol(second, &end, 10));
    return end != second && *end == '\0';
}

std::wstring wideOf(const char* text) {
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], length);
    wide.resize(wide.size() - 1);
    return wide;
}

int usage() {
    std::fprintf(stderr, "usage: PracticePostClicks [--title TEXT] [--wait-ms N] (C,R | @X,Y)...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::wstring fragment = L"\u7EC3\u4E60\u76D8";  // 练习盘
    unsigned waitMs = 0;
    std::vector<Point> points;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        int a = 0;
        int b = 0;
        if (arg == "--title" && i + 1 < argc) {
            fragment = wideOf(argv[++i]);
        } else if (arg == "--wait-ms" && i + 1 < argc) {
            waitMs = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg[0] == '@' && parsePair(arg.c_str() + 1, a, b)) {
            points.push_back({a, b});
        } else if (parsePair(arg.c_str(), a, b)) {
            points.push_back({31 * a - 2, 34 * b + 163});
        } else {
            return usage();
        }
    }

    HWND window = findWindow(fragment, waitMs);
    if (!window) {
        std::fprintf(stderr, "no visible window with that title\n");
        return 1;
    }
    char title[512];
    const int length = GetWindowTextA(window, title, sizeof title);
    std::printf("window %p ansi", static_cast<void*>(window));
    for (int i = 0; i < length; ++i) std::printf(" %02x", static_cast<unsigned char>(title[i]));
    std::printf("\n");

    const ULONGLONG started = GetTickCount64();
    for (const Point& p : points) {
        const LPARAM packed = static_cast<LPARAM>(static_cast<DWORD>(p.x + p.y * 65536));
        PostMessageA(window, WM_MOUSEMOVE, 2, packed);
        PostMessageA(window, WM_LBUTTONDOWN, 1, packed);
        PostMessageA(window, WM_LBUTTONUP, 0, packed);
    }
    std::printf("posted %u clicks in %u ms\n", static_cast<unsigned>(points.size()),
                static_cast<unsigned>(GetTickCount64() - started));
    return 0;
}
