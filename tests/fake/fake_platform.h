// An in-memory Windows for native tests: it keeps real state (windows in
// Z-order, a cursor, a foreground window, processes, timers, GDI objects) and
// records every call made through the seam with its arguments.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fake/fake_path.h"
#include "platform/platform.h"
#include "platform/win32_values.h"

namespace morvish::fake {

struct FakeWindow {
    WindowHandle parent = 0;  // 0 for a top-level window
    std::string className;    // bytes in the ANSI code page
    std::string title;
    // When set, the title as the window holds it: GetWindowTextA gives it in
    // the fake's ANSI code page. When empty, `title` is decoded for GetWindowTextW.
    std::u16string wideTitle;
    bool visible = true;
    Rect rect;                // outer rectangle on the screen
    // Screen position of the client area's top-left corner. The frame is as wide
    // on the right and at the bottom as on the left: GetClientRect follows from these two.
    Point clientOrigin;
    bool iconic = false;      // minimized: IsIconic, and an empty client area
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

// ===== shell: windows, hotkeys, tray, menus, process — types (fake_shell.cpp) =====

// exitProcess records its code and throws this: where the real process would
// end, the test catches it, and nothing after the seam call runs.
struct ProcessExited {
    std::uint32_t code = 0;
};

// What createWindowExW was given; texts in UTF-8.
struct CreatedWindow {
    std::uint32_t exStyle = 0;
    std::string className;
    std::string text;
    std::uint32_t style = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    WindowHandle parent = 0;
    std::uintptr_t id = 0;
};

struct RegisteredClass {
    std::string className;  // UTF-8
    WindowProcedure procedure = WindowProcedure::MainWindow;
    Handle instance = 0;
    Handle icon = 0;
    Handle cursor = 0;
    Handle background = 0;
};

struct FakeMenuItem {
    std::uint32_t flags = 0;
    std::uintptr_t id = 0;
    std::string text;  // UTF-8; empty for a separator
};

struct ShownMessageBox {
    WindowHandle owner = 0;
    std::string text;  // UTF-8
    std::string caption;
    std::uint32_t type = 0;
};

struct NotifyIconCall {
    std::uint32_t message = 0;
    NotifyIconData data;
};

struct RegisteredHotkey {
    WindowHandle window = 0;
    std::int32_t id = 0;
    std::uint32_t modifiers = 0;
    std::uint32_t virtualKey = 0;
};

// What shellExecuteW was given; texts in UTF-8, "<null>" for a null pointer.
struct ShellExecution {
    WindowHandle owner = 0;
    std::string operation;
    std::string file;
    std::string parameters;
    std::string directory;
    int showCommand = 0;
};

// ===== end of the shell's types =====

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
    // GetSystemMetrics beside the screen's size (a classic theme at 96 DPI); absent indices give 0.
    std::map<int, int> systemMetrics{{win32::SM_CYCAPTION, 19},   {win32::SM_CXBORDER, 1},     {win32::SM_CYBORDER, 1},
                                     {win32::SM_CXFIXEDFRAME, 3}, {win32::SM_CYFIXEDFRAME, 3}, {win32::SM_CXSIZEFRAME, 4},
                                     {win32::SM_CYSIZEFRAME, 4}};
    int logPixels = 96;  // GetDeviceCaps LOGPIXELSX and LOGPIXELSY

    std::vector<ProcessEntry> processes;                // in snapshot order
    std::map<std::uint32_t, std::string> modulePaths;   // pid -> first module path; absent: snapshot fails
    bool processSnapshotFails = false;

    std::string ansiCodePage = "CP936";  // the system's ANSI code page, as iconv names it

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

    PostResult postMessageA(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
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
    int getWindowTextW(WindowHandle window, char16_t* buffer, int maxCount) override;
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

    // ===== shell: windows, hotkeys, tray, menus, process (fake_shell.cpp) =====
    // --- the scene
    std::string moduleFileName = "C:\\Games\\Morvish\\Morvish.exe";
    std::map<std::int32_t, std::vector<std::uint8_t>> rcdataResources;  // RT_RCDATA resources by identifier
    std::map<std::string, std::vector<std::string>> loadableLibraries;  // LoadLibraryA argument -> its exports
    std::vector<std::string> failingWindowClasses;  // createWindowExW fails for these classes (UTF-8)
    bool hotkeyRefused = false;
    bool browserControlAvailable = true;
    std::int32_t oleInitializeResult = 0;
    std::vector<int> refusedIconWidths;  // createIconFromResourceEx makes no icon at these sizes
    std::deque<Message> messageQueue;    // getMessageW takes from the front; when empty: WM_QUIT with quitCode
    std::uintptr_t quitCode = 0;
    std::intptr_t previousProcedureAnswer = 0;  // what callWindowProcA/W give back
    // The shell call (by its recorded name) that fails to allocate: it notes
    // badAllocBytes as the failed request and throws std::bad_alloc.
    std::string badAllocIn;
    std::size_t badAllocBytes = 0;

    static constexpr Handle kProgramInstance = 0x400000;
    // What setWindowLongPtrA/W put in place, and what a window had before.
    static ProcedureHandle procedureAddress(WindowProcedure procedure);
    static ProcedureHandle originalProcedure(WindowHandle window);

    // --- what happened
    std::map<WindowHandle, CreatedWindow> createdWindows;
    std::vector<RegisteredClass> registeredClasses;
    std::vector<NotifyIconCall> notifyIconCalls;
    std::map<std::pair<WindowHandle, std::uint32_t>, NotifyIconData> trayIcons;  // in the notification area now
    std::set<Handle> liveIcons;
    std::map<Handle, std::vector<FakeMenuItem>> liveMenus;
    std::vector<FakeMenuItem> trackedMenu;  // the items of the last menu trackPopupMenu showed
    std::vector<ShownMessageBox> messageBoxes;
    std::vector<PostedMessage> sent;  // sendMessageA and sendMessageW, in order
    std::vector<RegisteredHotkey> hotkeys;  // accepted registrations
    std::map<std::string, std::uint32_t> registeredMessages;  // RegisterWindowMessageW: name (UTF-8) -> number
    bool registerWindowMessageFails = false;
    std::map<WindowHandle, ProcedureHandle> windowProcedures;  // replaced procedures, the current one
    std::vector<Message> dispatched;
    std::map<Handle, std::string> loadedLibraries;
    std::set<Handle> liveBrowsers;
    std::optional<std::uint32_t> exitCode;
    std::string currentDirectory;
    int oleInitializations = 0;  // OleInitialize calls minus OleUninitialize calls

    // The first created window of this class (UTF-8) and text, or 0.
    WindowHandle createdWindow(const std::string& className, const std::string& text) const;
    std::size_t indexOfCall(const std::string& name, std::size_t from = 0) const;  // calls.size() when absent

    Handle getModuleHandleW(const char16_t* moduleName) override;
    Handle loadIconW(Handle instance, std::int32_t resourceId) override;
    Handle loadCursorW(Handle instance, std::int32_t resourceId) override;
    std::uint16_t registerClassExW(const WindowClass& windowClass) override;
    WindowHandle createWindowExW(std::uint32_t exStyle, const char16_t* className, const char16_t* windowName,
                                 std::uint32_t style, int x, int y, int width, int height, WindowHandle parent,
                                 std::uintptr_t id, Handle instance) override;
    bool destroyWindow(WindowHandle window) override;
    bool showWindow(WindowHandle window, int command) override;
    bool setWindowTextW(WindowHandle window, const char16_t* text) override;
    std::uint32_t registerWindowMessageW(const char16_t* name) override;
    bool setForegroundWindow(WindowHandle window) override;
    std::intptr_t sendMessageA(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                               std::intptr_t lParam) override;
    std::intptr_t sendMessageW(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                               std::intptr_t lParam) override;
    ProcedureHandle setWindowLongPtrA(WindowHandle window, WindowProcedure procedure) override;
    ProcedureHandle setWindowLongPtrW(WindowHandle window, WindowProcedure procedure) override;
    std::intptr_t callWindowProcA(ProcedureHandle procedure, WindowHandle window, std::uint32_t message,
                                  std::uintptr_t wParam, std::intptr_t lParam) override;
    std::intptr_t callWindowProcW(ProcedureHandle procedure, WindowHandle window, std::uint32_t message,
                                  std::uintptr_t wParam, std::intptr_t lParam) override;
    int getMessageW(Message& message) override;
    bool translateMessage(const Message& message) override;
    std::intptr_t dispatchMessageW(const Message& message) override;
    bool registerHotKey(WindowHandle window, std::int32_t id, std::uint32_t modifiers,
                        std::uint32_t virtualKey) override;
    bool shell_NotifyIconA(std::uint32_t message, const NotifyIconData& data) override;
    Handle createIconFromResourceEx(const std::uint8_t* bits, std::uint32_t size, bool icon, std::uint32_t version,
                                    int width, int height, std::uint32_t flags) override;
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
    int skinH_Attach_Ex(ProcAddress entry, const char* skinFile, const char* password) override;
    [[noreturn]] void exitProcess(std::uint32_t exitCode) override;
    Handle createWebBrowser(WindowHandle host) override;
    std::int32_t webBrowserPutOffline(Handle browser, bool offline) override;
    std::int32_t webBrowserPutSilent(Handle browser, bool silent) override;
    std::int32_t webBrowserExecWB(Handle browser, std::uint32_t command, std::uint32_t option,
                                  std::int32_t value) override;
    std::int32_t webBrowserNavigate(Handle browser, const char16_t* url) override;
    void releaseWebBrowser(Handle browser) override;

private:
    void shellCall(const std::string& name, std::vector<std::intptr_t> args, std::string text = {});
    // ===== end shell =====

    // ===== refused posts, balloons, newer user32 entries (fake_refusals.cpp) =====
public:
    // --- the scene
    // Non-zero: posts are refused with this last error once `postsBeforeRefusal`
    // of them have been accepted (an elevated game, a full message queue).
    std::uint32_t postRefusalError = 0;
    std::size_t postsBeforeRefusal = 0;
    // RegisterHotKey refuses MOD_NOREPEAT, as Windows before 7 does.
    bool noRepeatRefused = false;
    // Runs inside messageBoxW while the box is up, as messages the box's own loop dispatches.
    std::function<void()> whileMessageBoxShown;
    // Modules of the system with their exports (the name as given, UTF-8): GetModuleHandleW
    // finds them by name, LoadLibraryA loads them only by their full path in systemDirectory;
    // the program's own module is always there.
    std::map<std::string, std::vector<std::string>> systemModules;

    // --- what happened
    std::vector<PostedMessage> refusedPosts;   // not in `posted`: they never arrived
    std::vector<NotifyIconDataW> balloons;     // every shell_NotifyIconW record, in order
    std::map<ProcAddress, std::string> boundSystemEntries;  // what getProcAddress gave out of systemModules

    bool shell_NotifyIconW(std::uint32_t message, const NotifyIconDataW& data) override;
    bool changeWindowMessageFilterEx(ProcAddress entry, WindowHandle window, std::uint32_t message,
                                     std::uint32_t action) override;
    bool changeWindowMessageFilter(ProcAddress entry, std::uint32_t message, std::uint32_t flag) override;

private:
    Handle systemModuleHandle(const std::string& name) const;  // 0 when not among systemModules
    ProcAddress systemExport(Handle module, const char* procName);  // 0 when it has no such export
    // ===== end refused posts, balloons, newer user32 entries =====

    // ===== clock, window state, error texts, entries of newer systems (fake_system.cpp) =====
public:
    // --- the scene
    // GetTickCount; FakeGame::advance moves it on with the game's time.
    std::uint32_t tickCount = 5'000'000;
    SystemTime localTime{2024, 5, 3, 1, 13, 45, 7, 123};
    // Non-zero: the error of the last call that failed, as GetLastError gives it.
    std::uint32_t lastError = 0;
    // FormatMessageW's texts; other errors have none.
    std::map<std::uint32_t, std::u16string> systemMessages{
        {win32::ERROR_FILE_NOT_FOUND, u"系统找不到指定的文件。\r\n"},
        {win32::ERROR_PATH_NOT_FOUND, u"系统找不到指定的路径。\r\n"},
        {win32::ERROR_ACCESS_DENIED, u"拒绝访问。\r\n"},
        {win32::ERROR_FILE_EXISTS, u"文件存在。\r\n"},
        {win32::ERROR_DISK_FULL, u"磁盘空间不足。\r\n"},
        {win32::ERROR_ALREADY_EXISTS, u"当文件已存在时，无法创建该文件。\r\n"},
    };
    // What the entries bound out of `systemModules` answer: rtlGetVersion (bound
    // to "RtlGetVersion" of "ntdll.dll"), dwmIsCompositionEnabled ("dwmapi.dll";
    // a failing HRESULT leaves `enabled` alone), getDpiForSystem ("user32.dll").
    // Called through an entry bound to another name, they fail.
    OsVersionInfo osVersion{10, 0, 19045, 2, {}};
    bool compositionEnabled = true;
    std::int32_t compositionResult = 0;
    std::uint32_t systemDpi = 96;

    std::uint32_t getTickCount() override;
    void getLocalTime(SystemTime& time) override;
    bool getClientRect(WindowHandle window, Rect& rect) override;
    bool isIconic(WindowHandle window) override;
    std::uint32_t getLastError() override;
    std::uint32_t formatMessageW(std::uint32_t error, char16_t* buffer, std::uint32_t size) override;
    int multiByteToWideChar(const char* bytes, int byteCount, char16_t* buffer, int bufferCount) override;
    std::int32_t rtlGetVersion(ProcAddress entry, OsVersionInfo& info) override;
    std::int32_t dwmIsCompositionEnabled(ProcAddress entry, bool& enabled) override;
    std::uint32_t getDpiForSystem(ProcAddress entry) override;

private:
    bool failWith(std::uint32_t error);  // sets lastError; false
    bool boundTo(ProcAddress entry, const std::string& name) const;
    // ===== end clock, window state, error texts =====

    // ===== files and the file manager (fake_files.cpp) =====
public:
    // --- the scene
    // Paths compare as on Windows (fake_path.h). Folders that exist, drive roots included.
    std::set<std::u16string, PathLess> directories{u"C:\\", u"C:\\Games", u"C:\\Games\\Morvish", u"C:\\Temp"};
    std::map<std::u16string, std::vector<std::uint8_t>, PathLess> files;  // what writeFile put in them
    std::u16string moduleFileNameW = u"C:\\Games\\Morvish\\Morvish.exe";  // the same file as moduleFileName
    std::u16string tempPathW = u"C:\\Temp\\";
    // Nothing can be made or deleted below these folders: ERROR_ACCESS_DENIED.
    std::set<std::u16string, PathLess> readOnlyFolders;
    // Set: the bytes the disk still takes; a write beyond them stores what fits and fails with ERROR_DISK_FULL.
    std::optional<std::uint64_t> diskSpaceLeft;
    // What shellExecuteW gives back when its file exists; one that does not: ERROR_FILE_NOT_FOUND (2).
    std::intptr_t shellExecuteResult = 42;

    // --- what happened
    std::vector<ShellExecution> shellExecutions;
    // GetSystemDirectoryA; LoadLibraryA of a file in it loads the system module of that name,
    // and nothing else does.
    std::string systemDirectory = "C:\\WINDOWS\\system32";
    std::size_t openFileHandles() const;

    std::uint32_t getModuleFileNameW(char16_t* buffer, std::uint32_t size) override;
    std::uint32_t getTempPathW(std::uint32_t size, char16_t* buffer) override;
    std::uint32_t getSystemDirectoryA(char* buffer, std::uint32_t size) override;
    bool createDirectoryW(const char16_t* path) override;
    Handle createFileW(const char16_t* path, std::uint32_t access, std::uint32_t shareMode,
                       std::uint32_t creationDisposition, std::uint32_t flagsAndAttributes) override;
    bool writeFile(Handle file, const std::uint8_t* data, std::uint32_t size, std::uint32_t& written) override;
    bool deleteFileW(const char16_t* path) override;
    bool removeDirectoryW(const char16_t* path) override;
    std::intptr_t shellExecuteW(WindowHandle owner, const char16_t* operation, const char16_t* file,
                                const char16_t* parameters, const char16_t* directory, int showCommand) override;

private:
    struct OpenFile {
        std::u16string path;
        bool writable = false;
        std::size_t position = 0;
    };
    bool closeFile(Handle handle);  // false when it is no open file
    bool isOpen(std::u16string_view path) const;
    bool writeRefused(std::u16string_view path) const;  // below one of readOnlyFolders
    std::map<Handle, OpenFile> openFiles_;
    // ===== end files =====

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
    // Where a DC's pixels come from: the screen or one window's picture.
    struct PixelSource {
        const std::vector<std::uint32_t>* pixels = nullptr;
        int width = 0;
        int height = 0;
        std::uint32_t at(int x, int y) const;  // black outside
    };
    PixelSource pixelSource(const GdiObject& sourceDC) const;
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
