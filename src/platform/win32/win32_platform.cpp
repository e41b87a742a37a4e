// The SDK's macros carry the names of our own constants: ours are copied
// before windows.h comes in (see sdk_value_check.h).
#include "platform/win32/sdk_value_check.h"

#define MORVISH_FOUNDATION_VALUES(X)                                                                       \
    X(WM_MOUSEMOVE) X(WM_MOUSEWHEEL) X(WM_CONTEXTMENU) X(WM_HOTKEY) X(WM_TIMER) X(WM_APP) X(WM_COMMAND)  \
    X(WM_CLOSE) X(WM_QUERYENDSESSION) X(GW_CHILD) X(GW_HWNDNEXT) X(TH32CS_SNAPALL) X(TH32CS_SNAPMODULE) \
    X(GW_HWNDPREV) X(SM_XVIRTUALSCREEN) X(SM_YVIRTUALSCREEN) X(SM_CXVIRTUALSCREEN) X(SM_CYVIRTUALSCREEN) \
    X(RASTERCAPS) X(RC_PALETTE) X(DEFAULT_PALETTE) X(SRCCOPY)
namespace core_values {
MORVISH_FOUNDATION_VALUES(MORVISH_COPY_CORE_VALUE)
}

#include "platform/win32/win32_platform.h"

#include "platform/win32/latency_marks.h"

#include <windows.h>
#include <tlhelp32.h>

#include <cstring>
#include <vector>

namespace morvish {

// The core names these values without windows.h; they must be the SDK's.
MORVISH_FOUNDATION_VALUES(MORVISH_CHECK_SDK_VALUE)
static_assert(sizeof(WindowHandle) == sizeof(HWND) && sizeof(Handle) == sizeof(HANDLE));

namespace {

HWND hwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }
HDC hdc(Handle dc) { return reinterpret_cast<HDC>(dc); }
HGDIOBJ object(Handle h) { return reinterpret_cast<HGDIOBJ>(h); }
template <typename T>
Handle handle(T h) {
    return reinterpret_cast<Handle>(h);
}

void copyEntry(const PROCESSENTRY32& from, ProcessEntry& to) {
    to.processId = from.th32ProcessID;
    to.parentProcessId = from.th32ParentProcessID;
    std::memcpy(to.exeFile, from.szExeFile, sizeof to.exeFile);
}

}  // namespace

std::uintptr_t Win32Platform::setTimer(WindowHandle window, std::uintptr_t id, std::uint32_t elapseMs) {
    const std::uintptr_t timer = ::SetTimer(hwnd(window), id, elapseMs, nullptr);
    MORVISH_MARK("SetTimer");
    return timer;
}

bool Win32Platform::killTimer(WindowHandle window, std::uintptr_t id) {
    const bool killed = ::KillTimer(hwnd(window), id) != 0;
    MORVISH_MARK("KillTimer");
    return killed;
}

PostResult Win32Platform::postMessageA(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                       std::intptr_t lParam) {
    const bool posted = ::PostMessageA(hwnd(window), message, wParam, lParam) != 0;
    MORVISH_MARK("PostMessageA");
    if (posted) return {true, 0};
    return {false, ::GetLastError()};
}

WindowHandle Win32Platform::findWindowA(const char* className, const char* title) {
    return handle(::FindWindowA(className, title));
}

WindowHandle Win32Platform::findWindowExA(WindowHandle parent, WindowHandle childAfter, const char* className,
                                          const char* title) {
    return handle(::FindWindowExA(hwnd(parent), hwnd(childAfter), className, title));
}

bool Win32Platform::getCursorPos(Point& point) {
    POINT p{point.x, point.y};
    const bool ok = ::GetCursorPos(&p) != 0;
    point = {p.x, p.y};
    return ok;
}

bool Win32Platform::clientToScreen(WindowHandle window, Point& point) {
    POINT p{point.x, point.y};
    const bool ok = ::ClientToScreen(hwnd(window), &p) != 0;
    point = {p.x, p.y};
    return ok;
}

WindowHandle Win32Platform::getForegroundWindow() { return handle(::GetForegroundWindow()); }

WindowHandle Win32Platform::getDesktopWindow() {
    MORVISH_MARK("find: GetDesktopWindow");
    return handle(::GetDesktopWindow());
}

WindowHandle Win32Platform::getWindow(WindowHandle window, std::uint32_t command) {
    return handle(::GetWindow(hwnd(window), command));
}

bool Win32Platform::isWindow(WindowHandle window) { return ::IsWindow(hwnd(window)) != 0; }

bool Win32Platform::isWindowVisible(WindowHandle window) { return ::IsWindowVisible(hwnd(window)) != 0; }

int Win32Platform::getWindowTextA(WindowHandle window, char* buffer, int maxCount) {
    return ::GetWindowTextA(hwnd(window), buffer, maxCount);
}

int Win32Platform::getWindowTextW(WindowHandle window, char16_t* buffer, int maxCount) {
    return ::GetWindowTextW(hwnd(window), reinterpret_cast<LPWSTR>(buffer), maxCount);
}

int Win32Platform::getClassNameA(WindowHandle window, char* buffer, int maxCount) {
    return ::GetClassNameA(hwnd(window), buffer, maxCount);
}

std::uint32_t Win32Platform::getWindowThreadProcessId(WindowHandle window, std::uint32_t* processId) {
    DWORD pid = 0;
    const DWORD thread = ::GetWindowThreadProcessId(hwnd(window), &pid);
    if (processId) *processId = pid;
    return thread;
}

Handle Win32Platform::createToolhelp32Snapshot(std::uint32_t flags, std::uint32_t processId) {
    const Handle snapshot = handle(::CreateToolhelp32Snapshot(flags, processId));
    MORVISH_MARK("CreateToolhelp32Snapshot");
    return snapshot;
}

bool Win32Platform::process32First(Handle snapshot, ProcessEntry& entry) {
    PROCESSENTRY32 raw{};
    raw.dwSize = sizeof raw;
    const bool ok = ::Process32First(reinterpret_cast<HANDLE>(snapshot), &raw) != 0;
    copyEntry(raw, entry);
    return ok;
}

bool Win32Platform::process32Next(Handle snapshot, ProcessEntry& entry) {
    PROCESSENTRY32 raw{};
    raw.dwSize = sizeof raw;
    const bool ok = ::Process32Next(reinterpret_cast<HANDLE>(snapshot), &raw) != 0;
    copyEntry(raw, entry);
    return ok;
}

bool Win32Platform::module32First(Handle snapshot, ModuleEntry& entry) {
    MODULEENTRY32 raw{};
    raw.dwSize = sizeof raw;
    std::memcpy(raw.szExePath, entry.exePath, sizeof raw.szExePath);
    const bool ok = ::Module32First(reinterpret_cast<HANDLE>(snapshot), &raw) != 0;
    std::memcpy(entry.exePath, raw.szExePath, sizeof entry.exePath);
    return ok;
}

bool Win32Platform::closeHandle(Handle h) { return ::CloseHandle(reinterpret_cast<HANDLE>(h)) != 0; }

Handle Win32Platform::getWindowDC(WindowHandle window) {
    const HDC dc = ::GetWindowDC(hwnd(window));
    MORVISH_MARK("GetWindowDC");
    return handle(dc);
}

Handle Win32Platform::getDC(WindowHandle window) { return handle(::GetDC(hwnd(window))); }

int Win32Platform::releaseDC(WindowHandle window, Handle dc) {
    const int released = ::ReleaseDC(hwnd(window), hdc(dc));
    MORVISH_MARK("ReleaseDC");
    return released;
}

bool Win32Platform::getWindowRect(WindowHandle window, Rect& rect) {
    RECT r{};
    const bool ok = ::GetWindowRect(hwnd(window), &r) != 0;
    MORVISH_MARK("GetWindowRect");
    rect = {r.left, r.top, r.right, r.bottom};
    return ok;
}

int Win32Platform::getSystemMetrics(int index) { return ::GetSystemMetrics(index); }

Handle Win32Platform::createCompatibleDC(Handle dc) {
    const HDC created = ::CreateCompatibleDC(hdc(dc));
    MORVISH_MARK("CreateCompatibleDC");
    return handle(created);
}

Handle Win32Platform::createCompatibleBitmap(Handle dc, int width, int height) {
    const HBITMAP bitmap = ::CreateCompatibleBitmap(hdc(dc), width, height);
    MORVISH_MARK("CreateCompatibleBitmap");
    return handle(bitmap);
}

Handle Win32Platform::selectObject(Handle dc, Handle h) { return handle(::SelectObject(hdc(dc), object(h))); }

bool Win32Platform::bitBlt(Handle destination, int x, int y, int width, int height, Handle source, int sourceX,
                           int sourceY, std::uint32_t rasterOperation) {
    const bool copied =
        ::BitBlt(hdc(destination), x, y, width, height, hdc(source), sourceX, sourceY, rasterOperation) != 0;
    MORVISH_MARK("BitBlt");
    return copied;
}

int Win32Platform::getObjectA(Handle bitmap, BitmapObject& result) {
    BITMAP raw{};
    const int written = ::GetObjectA(object(bitmap), sizeof raw, &raw);
    result.width = raw.bmWidth;
    result.height = raw.bmHeight;
    return written;
}

bool Win32Platform::deleteDC(Handle dc) {
    const bool deleted = ::DeleteDC(hdc(dc)) != 0;
    MORVISH_MARK("DeleteDC");
    return deleted;
}

bool Win32Platform::deleteObject(Handle h) { return ::DeleteObject(object(h)) != 0; }

int Win32Platform::getDeviceCaps(Handle dc, int index) { return ::GetDeviceCaps(hdc(dc), index); }

std::uint32_t Win32Platform::getSystemPaletteEntries(Handle dc, std::uint32_t start, std::uint32_t count,
                                                     PaletteEntry* entries) {
    static_assert(sizeof(PaletteEntry) == sizeof(PALETTEENTRY));
    return ::GetSystemPaletteEntries(hdc(dc), start, count, reinterpret_cast<PALETTEENTRY*>(entries));
}

Handle Win32Platform::createPalette(std::uint16_t version, std::uint16_t count, const PaletteEntry* entries) {
    // LOGPALETTE carries its entries inline after the two counts.
    std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count);
    auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
    palette->palVersion = version;
    palette->palNumEntries = count;
    if (count > 0) std::memcpy(palette->palPalEntry, entries, sizeof(PALETTEENTRY) * count);
    return handle(::CreatePalette(palette));
}

Handle Win32Platform::getStockObject(int index) { return handle(::GetStockObject(index)); }

Handle Win32Platform::selectPalette(Handle dc, Handle palette, bool forceBackground) {
    return handle(::SelectPalette(hdc(dc), reinterpret_cast<HPALETTE>(palette), forceBackground ? TRUE : FALSE));
}

std::uint32_t Win32Platform::realizePalette(Handle dc) { return ::RealizePalette(hdc(dc)); }

int Win32Platform::getDIBits(Handle dc, Handle bitmap, std::uint32_t startScan, std::uint32_t scanLines,
                             std::uint8_t* bits, std::uint8_t* bitmapInfo, std::uint32_t usage) {
    const int lines = ::GetDIBits(hdc(dc), reinterpret_cast<HBITMAP>(bitmap), startScan, scanLines, bits,
                                  reinterpret_cast<BITMAPINFO*>(bitmapInfo), usage);
    MORVISH_MARK("GetDIBits");
    return lines;
}

}  // namespace morvish
