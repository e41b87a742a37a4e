// The real platform: every call goes straight to the Win32 function of the
// same name. No decisions are made here.
#pragma once

#include "platform/platform.h"

namespace morvish {

class Win32Platform final : public Platform {
public:
    std::uintptr_t setTimer(WindowHandle window, std::uintptr_t id, std::uint32_t elapseMs) override;
    bool killTimer(WindowHandle window, std::uintptr_t id) override;
    bool postMessageA(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    WindowHandle findWindowA(const char* className, const char* title) override;
    WindowHandle findWindowExA(WindowHandle parent, WindowHandle childAfter, const char* className, const char* title) override;
    bool getCursorPos(Point& point) override;
    bool clientToScreen(WindowHandle window, Point& point) override;
    WindowHandle getForegroundWindow() override;
    WindowHandle getDesktopWindow() override;
    WindowHandle getWindow(WindowHandle window, std::uint32_t command) override;
    bool isWindow(WindowHandle window) override;
    bool isWindowVisible(WindowHandle window) override;
    int getWindowTextA(WindowHandle window, char* buffer, int maxCount) override;
    int getClassNameA(WindowHandle window, char* buffer, int maxCount) override;
    std::uint32_t getWindowThreadProcessId(WindowHandle window, std::uint32_t* processId) override;
    Handle createToolhelp32Snapshot(std::uint32_t flags, std::uint32_t processId) override;
    bool process32First(Handle snapshot, ProcessEntry& entry) override;
    bool process32Next(Handle snapshot, ProcessEntry& entry) override;
    bool module32First(Handle snapshot, ModuleEntry& entry) override;
    bool closeHandle(Handle handle) override;
    Handle getWindowDC(WindowHandle window) override;
    Handle getDC(WindowHandle window) override;
    int releaseDC(WindowHandle window, Handle dc) override;
    bool getWindowRect(WindowHandle window, Rect& rect) override;
    int getSystemMetrics(int index) override;
    Handle createCompatibleDC(Handle dc) override;
    Handle createCompatibleBitmap(Handle dc, int width, int height) override;
    Handle selectObject(Handle dc, Handle object) override;
    bool bitBlt(Handle destination, int x, int y, int width, int height, Handle source, int sourceX, int sourceY, std::uint32_t rasterOperation) override;
    int getObjectA(Handle bitmap, BitmapObject& object) override;
    bool deleteDC(Handle dc) override;
    bool deleteObject(Handle object) override;
    int getDeviceCaps(Handle dc, int index) override;
    std::uint32_t getSystemPaletteEntries(Handle dc, std::uint32_t start, std::uint32_t count, PaletteEntry* entries) override;
    Handle createPalette(std::uint16_t version, std::uint16_t count, const PaletteEntry* entries) override;
    Handle getStockObject(int index) override;
    Handle selectPalette(Handle dc, Handle palette, bool forceBackground) override;
    std::uint32_t realizePalette(Handle dc) override;
    int getDIBits(Handle dc, Handle bitmap, std::uint32_t startScan, std::uint32_t scanLines, std::uint8_t* bits, std::uint8_t* bitmapInfo, std::uint32_t usage) override;
};

}  // namespace morvish
