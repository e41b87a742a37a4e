// The real platform: every call goes straight to the Win32 function of the
// same name. No decisions are made here.
#pragma once

#include "platform/platform.h"

namespace morvish {

// Implements each Platform method by forwarding to one Win32 function, split across the shell,
// system and files sources by the headings below. It declares no fields, so every result depends
// only on the arguments and on the system's own state. Core code built against Platform alone can
// therefore be run on a different Platform implementation.
class Win32Platform final : public Platform {
public:
    // Together with killTimer, the window and id pair names the timer.
    std::uintptr_t setTimer(WindowHandle window, std::uintptr_t id, std::uint32_t elapseMs) override;
    bool killTimer(WindowHandle window, std::uintptr_t id) override;
    PostResult postMessageA(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    WindowHandle findWindowA(const char* className, const char* title) override;
    WindowHandle findWindowExA(WindowHandle parent, WindowHandle childAfter, const char* className, const char* title) override;
    // Fills the point through the reference; the bool reports whether the system call succeeded.
    bool getCursorPos(Point& point) override;
    // Converts the point in place from the window's client coordinates to screen coordinates, so
    // the caller passes client values in and reads screen values out of the same Point.
    bool clientToScreen(WindowHandle window, Point& point) override;
    WindowHandle getForegroundWindow() override;
    WindowHandle getDesktopWindow() override;
    WindowHandle getWindow(WindowHandle window, std::uint32_t command) override;
    bool isWindow(WindowHandle window) override;
    bool isWindowVisible(WindowHandle window) override;
    // The caller owns the buffer and passes its capacity in maxCount. The return is the number of
    // characters copied without the terminator, and zero covers both an empty title and a failure.
    int getWindowTextA(WindowHandle window, char* buffer, int maxCount) override;
    int getWindowTextW(WindowHandle window, char16_t* buffer, int maxCount) override;
    int getClassNameA(WindowHandle window, char* buffer, int maxCount) override;
    // Returns the thread that created the window. The process id comes back through the optional
    // pointer.
    std::uint32_t getWindowThreadProcessId(WindowHandle window, std::uint32_t* processId) override;
    // Snapshot calls run in order: create the snapshot, call process32First or module32First once,
    // call process32Next until it returns false, then pass the snapshot to closeHandle.
    Handle createToolhelp32Snapshot(std::uint32_t flags, std::uint32_t processId) override;
    bool process32First(Handle snapshot, ProcessEntry& entry) override;
    bool process32Next(Handle snapshot, ProcessEntry& entry) override;
    bool module32First(Handle snapshot, ModuleEntry& entry) override;
    bool closeHandle(Handle handle) override;
    // A DC from getWindowDC or getDC goes back through releaseDC with the same window. It is not
    // passed to deleteDC, which is for DCs from createCompatibleDC.
    Handle getWindowDC(WindowHandle window) override;
    Handle getDC(WindowHandle window) override;
    int releaseDC(WindowHandle window, Handle dc) override;
    bool getWindowRect(WindowHandle window, Rect& rect) override;
    int getSystemMetrics(int index) override;
    // For an off-screen copy, create a memory DC and a bitmap compatible with the source DC, then
    // select the bitmap in. Keep the object selectObject returns and select it back before
    // deleteObject, because a bitmap still selected into a DC is not freed.
    Handle createCompatibleDC(Handle dc) override;
    Handle createCompatibleBitmap(Handle dc, int width, int height) override;
    Handle selectObject(Handle dc, Handle object) override;
    bool bitBlt(Handle destination, int x, int y, int width, int height, Handle source, int sourceX, int sourceY, std::uint32_t rasterOperation) override;
    int getObjectA(Handle bitmap, BitmapObject& object) override;
    bool deleteDC(Handle dc) override;
    bool deleteObject(Handle object) override;
    int getDeviceCaps(Handle dc, int index) override;
    // Palette calls fill, build, select and realize a palette; selectPalette returns the previous
    // palette so it can be restored.
    std::uint32_t getSystemPaletteEntries(Handle dc, std::uint32_t start, std::uint32_t count, PaletteEntry* entries) override;
    Handle createPalette(std::uint16_t version, std::uint16_t count, const PaletteEntry* entries) override;
    Handle getStockObject(int index) override;
    Handle selectPalette(Handle dc, Handle palette, bool forceBackground) override;
    std::uint32_t realizePalette(Handle dc) override;
    // bitmapInfo is taken as raw bytes, so the caller lays out the header and any color table
    // itself. bits must have room for scanLines rows in that format.
    int getDIBits(Handle dc, Handle bitmap, std::uint32_t startScan, std::uint32_t scanLines, std::uint8_t* bits, std::uint8_t* bitmapInfo, std::uint32_t usage) override;

    // ===== windows, hotkeys, tray, menus, process (win32_platform_shell.cpp) =====
    Handle getModuleHandleW(const char16_t* moduleName) override;
    // The numeric resourceId is turned into a resource name by MAKEINTRESOURCEW, so string-named
    // resources cannot be reached.
    Handle loadIconW(Handle instance, std::int32_t resourceId) override;
    Handle loadCursorW(Handle instance, std::int32_t resourceId) override;
    std::uint16_t registerClassExW(const WindowClass& windowClass) override;
    WindowHandle createWindowExW(std::uint32_t exStyle, const char16_t* className, const char16_t* windowName, std::uint32_t style, int x, int y, int width, int height, WindowHandle parent, std::uintptr_t id, Handle instance) override;
    bool destroyWindow(WindowHandle window) override;
    bool showWindow(WindowHandle window, int command) override;
    bool setWindowTextW(WindowHandle window, const char16_t* text) override;
    std::uint32_t registerWindowMessageW(const char16_t* name) override;
    bool setForegroundWindow(WindowHandle window) override;
    std::intptr_t sendMessageA(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    std::intptr_t sendMessageW(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    // Replaces the window procedure and returns the previous one. Messages the new procedure does
    // not handle go to callWindowProcA or callWindowProcW with that returned value.
    ProcedureHandle setWindowLongPtrA(WindowHandle window, WindowProcedure procedure) override;
    ProcedureHandle setWindowLongPtrW(WindowHandle window, WindowProcedure procedure) override;
    std::intptr_t callWindowProcA(ProcedureHandle procedure, WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    std::intptr_t callWindowProcW(ProcedureHandle procedure, WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    // Returns GetMessageW's result: positive for a message, zero once WM_QUIT arrives, and -1 on
    // error.
    int getMessageW(Message& message) override;
    bool translateMessage(const Message& message) override;
    std::intptr_t dispatchMessageW(const Message& message) override;
    bool registerHotKey(WindowHandle window, std::int32_t id, std::uint32_t modifiers, std::uint32_t virtualKey) override;
    // The A form sends the icon record and the W form sends the balloon record.
    bool shell_NotifyIconA(std::uint32_t message, const NotifyIconData& data) override;
    bool shell_NotifyIconW(std::uint32_t message, const NotifyIconDataW& data) override;
    Handle createIconFromResourceEx(const std::uint8_t* bits, std::uint32_t size, bool icon, std::uint32_t version, int width, int height, std::uint32_t flags) override;
    bool destroyIcon(Handle icon) override;
    Handle createPopupMenu() override;
    bool appendMenuW(Handle menu, std::uint32_t flags, std::uintptr_t id, const char16_t* text) override;
    int trackPopupMenu(Handle menu, std::uint32_t flags, int x, int y, WindowHandle owner) override;
    bool destroyMenu(Handle menu) override;
    int messageBoxW(WindowHandle owner, const char16_t* text, const char16_t* caption, std::uint32_t type) override;
    Handle findResourceW(Handle instance, std::int32_t resourceId, std::int32_t type) override;
    std::uint32_t sizeofResource(Handle instance, Handle resource) override;
    Handle loadResource(Handle instance, Handle resource) override;
    const std::uint8_t* lockResource(Handle loaded) override;
    std::uint32_t getModuleFileNameA(char* buffer, std::uint32_t size) override;
    bool setCurrentDirectoryA(const char* path) override;
    std::int32_t oleInitialize() override;
    void oleUninitialize() override;
    Handle loadLibraryA(const char* fileName) override;
    ProcAddress getProcAddress(Handle module, const char* procName) override;
    bool freeLibrary(Handle module) override;
    // These three call through an entry the caller first resolved with getProcAddress, so a
    // library or system function that may be absent is never linked directly.
    int skinH_Attach_Ex(ProcAddress entry, const char* skinFile, const char* password) override;
    bool changeWindowMessageFilterEx(ProcAddress entry, WindowHandle window, std::uint32_t message, std::uint32_t action) override;
    bool changeWindowMessageFilter(ProcAddress entry, std::uint32_t message, std::uint32_t flag) override;
    // Never returns, because the process ends inside the call.
    [[noreturn]] void exitProcess(std::uint32_t exitCode) override;
    // The Handle from createWebBrowser is passed to each webBrowser call and ends with
    // releaseWebBrowser.
    Handle createWebBrowser(WindowHandle host) override;
    std::int32_t webBrowserPutOffline(Handle browser, bool offline) override;
    std::int32_t webBrowserPutSilent(Handle browser, bool silent) override;
    std::int32_t webBrowserExecWB(Handle browser, std::uint32_t command, std::uint32_t option, std::int32_t value) override;
    std::int32_t webBrowserNavigate(Handle browser, const char16_t* url) override;
    void releaseWebBrowser(Handle browser) override;

    // ===== clock, window state, errors, entries of newer systems (win32_platform_system.cpp) =====
    std::uint32_t getTickCount() override;
    void getLocalTime(SystemTime& time) override;
    bool getClientRect(WindowHandle window, Rect& rect) override;
    bool isIconic(WindowHandle window) override;
    std::uint32_t getLastError() override;
    std::uint32_t formatMessageW(std::uint32_t error, char16_t* buffer, std::uint32_t size) override;
    int multiByteToWideChar(const char* bytes, int byteCount, char16_t* buffer, int bufferCount) override;
    // Like the entries above, these take a resolved address because the functions exist only on
    // newer systems.
    std::int32_t rtlGetVersion(ProcAddress entry, OsVersionInfo& info) override;
    std::int32_t dwmIsCompositionEnabled(ProcAddress entry, bool& enabled) override;
    std::uint32_t getDpiForSystem(ProcAddress entry) override;

    // ===== files and the file manager (win32_platform_files.cpp) =====
    std::uint32_t getModuleFileNameW(char16_t* buffer, std::uint32_t size) override;
    std::uint32_t getTempPathW(std::uint32_t size, char16_t* buffer) override;
    std::uint32_t getSystemDirectoryA(char* buffer, std::uint32_t size) override;
    bool createDirectoryW(const char16_t* path) override;
    // Failure returns the SDK's INVALID_HANDLE_VALUE cast to Handle, not a null handle.
    Handle createFileW(const char16_t* path, std::uint32_t access, std::uint32_t shareMode, std::uint32_t creationDisposition, std::uint32_t flagsAndAttributes) override;
    bool writeFile(Handle file, const std::uint8_t* data, std::uint32_t size, std::uint32_t& written) override;
    bool deleteFileW(const char16_t* path) override;
    bool removeDirectoryW(const char16_t* path) override;
    // The result is ShellExecuteW's instance value widened to an integer; values above 32 mean
    // success.
    std::intptr_t shellExecuteW(WindowHandle owner, const char16_t* operation, const char16_t* file, const char16_t* parameters, const char16_t* directory, int showCommand) override;
};

}  // namespace morvish
