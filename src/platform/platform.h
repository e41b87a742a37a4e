// The one seam between Morvish and Windows.
//
// Every Windows call the program makes goes through this table, one method per
// Win32 call, named after it. The real implementation (platform/win32/) passes
// each call straight on; native tests use an in-memory fake that records the
// calls and simulates windows, timers and messages. This header must stay free
// of windows.h: handles are plain integers wide enough for a pointer.
#pragma once

#include <cstdint>

namespace morvish {

using WindowHandle = std::intptr_t;  // HWND
using Handle = std::intptr_t;        // HANDLE, HDC, HBITMAP, HPALETTE, HGDIOBJ ...

inline constexpr Handle kInvalidHandle = -1;  // INVALID_HANDLE_VALUE

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// PROCESSENTRY32 (ANSI), the fields we read.
struct ProcessEntry {
    std::uint32_t processId = 0;
    std::uint32_t parentProcessId = 0;
    char exeFile[260] = {};
};

// MODULEENTRY32 (ANSI), the field we read.
struct ModuleEntry {
    char exePath[260] = {};
};

// BITMAP as filled by GetObjectA for a bitmap handle, the fields we read.
struct BitmapObject {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// PALETTEENTRY.
struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    // --- timers (user32)
    virtual std::uintptr_t setTimer(WindowHandle window, std::uintptr_t id, std::uint32_t elapseMs) = 0;
    virtual bool killTimer(WindowHandle window, std::uintptr_t id) = 0;

    // --- input posted to a window, and the queries its defaults need (user32)
    virtual bool postMessageA(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam) = 0;
    // A null className or title stands for "any".
    virtual WindowHandle findWindowA(const char* className, const char* title) = 0;
    virtual WindowHandle findWindowExA(WindowHandle parent, WindowHandle childAfter,
                                       const char* className, const char* title) = 0;
    virtual bool getCursorPos(Point& point) = 0;
    virtual bool clientToScreen(WindowHandle window, Point& point) = 0;
    virtual WindowHandle getForegroundWindow() = 0;

    // --- window enumeration and texts (user32)
    virtual WindowHandle getDesktopWindow() = 0;
    virtual WindowHandle getWindow(WindowHandle window, std::uint32_t command) = 0;
    virtual bool isWindow(WindowHandle window) = 0;
    virtual bool isWindowVisible(WindowHandle window) = 0;
    virtual int getWindowTextA(WindowHandle window, char* buffer, int maxCount) = 0;
    virtual int getClassNameA(WindowHandle window, char* buffer, int maxCount) = 0;
    virtual std::uint32_t getWindowThreadProcessId(WindowHandle window, std::uint32_t* processId) = 0;

    // --- tool-help snapshots (kernel32)
    virtual Handle createToolhelp32Snapshot(std::uint32_t flags, std::uint32_t processId) = 0;
    virtual bool process32First(Handle snapshot, ProcessEntry& entry) = 0;
    virtual bool process32Next(Handle snapshot, ProcessEntry& entry) = 0;
    virtual bool module32First(Handle snapshot, ModuleEntry& entry) = 0;
    virtual bool closeHandle(Handle handle) = 0;

    // --- capture (user32, gdi32)
    virtual Handle getWindowDC(WindowHandle window) = 0;
    virtual Handle getDC(WindowHandle window) = 0;
    virtual int releaseDC(WindowHandle window, Handle dc) = 0;
    virtual bool getWindowRect(WindowHandle window, Rect& rect) = 0;
    virtual int getSystemMetrics(int index) = 0;
    virtual Handle createCompatibleDC(Handle dc) = 0;
    virtual Handle createCompatibleBitmap(Handle dc, int width, int height) = 0;
    virtual Handle selectObject(Handle dc, Handle object) = 0;
    virtual bool bitBlt(Handle destination, int x, int y, int width, int height, Handle source,
                        int sourceX, int sourceY, std::uint32_t rasterOperation) = 0;
    virtual int getObjectA(Handle bitmap, BitmapObject& object) = 0;
    virtual bool deleteDC(Handle dc) = 0;
    virtual bool deleteObject(Handle object) = 0;
    virtual int getDeviceCaps(Handle dc, int index) = 0;
    virtual std::uint32_t getSystemPaletteEntries(Handle dc, std::uint32_t start, std::uint32_t count,
                                                  PaletteEntry* entries) = 0;
    // LOGPALETTE with palVersion `version` and `count` entries.
    virtual Handle createPalette(std::uint16_t version, std::uint16_t count, const PaletteEntry* entries) = 0;
    virtual Handle getStockObject(int index) = 0;
    virtual Handle selectPalette(Handle dc, Handle palette, bool forceBackground) = 0;
    virtual std::uint32_t realizePalette(Handle dc) = 0;
    // bitmapInfo points at a 40-byte BITMAPINFOHEADER (24-bit: no colour table follows);
    // bits may be null, in which case GetDIBits only completes the header.
    virtual int getDIBits(Handle dc, Handle bitmap, std::uint32_t startScan, std::uint32_t scanLines,
                          std::uint8_t* bits, std::uint8_t* bitmapInfo, std::uint32_t usage) = 0;
};

}  // namespace morvish
