// What the probe can see of the desktop: top-level windows with their owners, and the
// child controls of a window.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct WindowRecord {
    HWND handle = nullptr;
    DWORD processId = 0;
    std::wstring exeName;
    std::wstring className;
    std::wstring title;
    bool visible = false;
    RECT rect{};
    POINT clientOrigin{};  // the client area's top-left, in screen coordinates
    RECT client{};         // GetClientRect: the client area's size
};

struct ChildRecord {
    HWND handle = nullptr;
    int controlId = 0;
    std::wstring className;
    std::wstring text;
    RECT rect{};
};

// Every top-level window, hidden ones included, topmost first.
std::vector<WindowRecord> topLevelWindows();

WindowRecord describeWindow(HWND window);

// Every descendant control, in creation order.
std::vector<ChildRecord> childWindows(HWND parent);

std::wstring windowText(HWND window);
bool sameText(const std::wstring& a, const std::wstring& b);  // case-insensitive

// One line of JSON: handle, pid, exe, class, title, visible, rect, client (the client origin's
// offset from the window's top-left: the frame's left and top), client_size (width, height).
std::string windowJson(const WindowRecord& record);

// [left,top,right,bottom]
std::string rectJson(const RECT& rect);
