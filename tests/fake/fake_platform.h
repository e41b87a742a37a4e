// An in-memory Windows for native tests: it keeps real state (windows in
// Z-order, a cursor, a foreground window, processes, timers, GDI objects) and
// records every call made through the seam with its arguments.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace morvish::fake {

struct FakeWindow {
    WindowHandle parent = 0;  // 0 for a top-level window
    std::string className;    // bytes in the ANSI code page
    std::string title;
    bool visible = true;
    Rect rect;                // outer rectangle on the screen
    Point clientOrigin;       // screen position of the client area's top-left corner
    std::uint32_t processId = 0;
    std::uint32_t threadId = 0;
    // What the window shows, as colour values (red + green * 256 + blue * 65536),
    // row by row from the top-left of the outer rectangle. Missing pixels are black.
    std::vector<std::uint32_t> pixels;
};

struct RecordedCall {
    std::string name;
    std::vector<std::intptr_t> args;
    std::string text;  // string arguments, joined by '|'
};

struct PostedMessage {
    WindowHandle window = 0;
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;

    bool operator==(const PostedMessage& other) const {
        return window == other.window && message == other.message && wParam == other.wParam &&
               lParam == other.lParam;
    }
};

class FakePlatform : public Platform {
public:
    FakePlatform();

    // --- the scene
    // Adds a window; a top-level window goes to the bottom of the Z-order.
    WindowHandle addWindow(FakeWindow window);
    void removeWindow(WindowHandle handle);
    FakeWindow& window(WindowHandle handle);
    // Progman "Program Manager" > SHELLDLL_DefView > SysListView32; returns the list view.
    WindowHandle addDesktopIconView();
    void addProcess(std::uint32_t processId, std::uint32_t parentProcessId, const std::string& exeFile);

    std::vector<WindowHandle> zOrder;  // top-level windows, topmost first
    Point cursor;
    WindowHandle foreground = 0;
    int screenWidth = 1024;
    int screenHeight = 768;
    std::vector<std::uint32_t> screenPixels;  // row by row, like FakeWindow::pixels

    std::vector<ProcessEntry> processes;                // in snapshot order
    std::map<std::uint32_t, std::string> modulePaths;   // pid -> first module path; absent: snapshot fails
    bool processSnapshotFails = false;

    bool paletteDisplay = false;   // RASTERCAPS reports RC_PALETTE
    bool getDIBitsFails = false;   // the second GetDIBits (with pixels) returns 0
    bool reportSizeImage = true;   // the first GetDIBits fills biSizeImage

    // --- what happened
    std::vector<RecordedCall> calls;
    std::vector<PostedMessage> posted;
    std::map<std::pair<WindowHandle, std::uintptr_t>, std::uint32_t> timers;  // running timers -> interval

    std::size_t countCalls(const std::string& name) const;
    std::vector<std::string> callNames() const;
    // GDI objects and snapshots that were created and not released (stock objects excluded).
    std::size_t liveGdiObjects() const;
    std::size_t openSnapshots() const;
    bool timerRunning(WindowHandle window, std::uintptr_t id) const;

    // --- Platform
    std::uintptr_t setTimer(WindowHandle window, std::uintptr_t id, std::uint32_t elapseMs) override;
    bool killTimer(WindowHandle window, std::uintptr_t id) override;

    bool postMessageA(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                      std::intptr_t lParam) override;
    WindowHandle findWindowA(const char* className, const char* title) override;
    WindowHandle findWindowExA(WindowHandle parent, WindowHandle childAfter, const char* className,
                               const char* title) override;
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
    bool bitBlt(Handle destination, int x, int y, int width, int height, Handle source, int sourceX,
                int sourceY, std::uint32_t rasterOperation) override;
    int getObjectA(Handle bitmap, BitmapObject& object) override;
    bool deleteDC(Handle dc) override;
    bool deleteObject(Handle object) override;
    int getDeviceCaps(Handle dc, int index) override;
    std::uint32_t getSystemPaletteEntries(Handle dc, std::uint32_t start, std::uint32_t count,
                                          PaletteEntry* entries) override;
    Handle createPalette(std::uint16_t version, std::uint16_t count, const PaletteEntry* entries) override;
    Handle getStockObject(int index) override;
    Handle selectPalette(Handle dc, Handle palette, bool forceBackground) override;
    std::uint32_t realizePalette(Handle dc) override;
    int getDIBits(Handle dc, Handle bitmap, std::uint32_t startScan, std::uint32_t scanLines,
                  std::uint8_t* bits, std::uint8_t* bitmapInfo, std::uint32_t usage) override;

    static constexpr WindowHandle kDesktop = 0x10010;

private:
    enum class GdiKind { WindowDC, ScreenDC, MemoryDC, Bitmap, Palette, Stock };
    struct GdiObject {
        GdiKind kind = GdiKind::Stock;
        WindowHandle window = 0;      // DCs: the window they draw from
        Handle selectedBitmap = 0;    // DCs
        Handle selectedPalette = 0;   // DCs
        int width = 0;                // bitmaps
        int height = 0;
        std::vector<std::uint32_t> pixels;  // bitmaps, row by row from the top
    };
    struct Snapshot {
        std::uint32_t flags = 0;
        std::uint32_t processId = 0;
        std::size_t next = 0;
    };

    void record(const std::string& name, std::vector<std::intptr_t> args, std::string text = {});
    Handle newGdiObject(GdiObject object);
    GdiObject* gdi(Handle handle);
    std::uint32_t sourcePixel(const GdiObject& sourceDC, int x, int y) const;
    const FakeWindow* find(WindowHandle handle) const;

    std::map<WindowHandle, FakeWindow> windows_;
    std::vector<WindowHandle> creationOrder_;
    WindowHandle nextWindow_ = 0x20000;
    std::map<Handle, GdiObject> gdiObjects_;
    std::map<Handle, Snapshot> snapshots_;
    Handle nextHandle_ = 0x500;
    Handle stockBitmap_ = 0;
    Handle stockPalette_ = 0;
};

}  // namespace morvish::fake
