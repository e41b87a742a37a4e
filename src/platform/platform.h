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

// ===== windows, hotkeys, tray, menus, process: types =====

using ProcedureHandle = std::intptr_t;  // WNDPROC of a window procedure we replaced
using ProcAddress = std::uintptr_t;     // FARPROC from GetProcAddress

// The window procedures that live in platform/win32/. The core names one when
// it registers a window class or replaces a window's procedure; the adapter
// turns the name into the procedure's address.
enum class WindowProcedure : std::int32_t {
    MainWindow,        // the main window's own procedure (registered with its class)
    TimerWindow,       // the hidden window of the timer control
    HotkeyForwarding,  // put in front of the main window's procedure by the hotkey registration
    FeedbackLabel,     // put in front of the label's procedure: turns the feedback message into its event
};

// WNDCLASSEXW, the fields we set (cbSize and the rest are the adapter's zeros).
struct WindowClass {
    std::uint32_t style = 0;
    WindowProcedure procedure = WindowProcedure::MainWindow;
    Handle instance = 0;
    Handle icon = 0;
    Handle cursor = 0;
    Handle background = 0;  // an HBRUSH, or a system colour index + 1
    const char16_t* className = nullptr;
};

// MSG.
struct Message {
    WindowHandle window = 0;
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    std::uint32_t time = 0;
    Point point;
};

// NOTIFYICONDATAA in its first form: these fields and nothing after szTip. The adapter names the
// form by its size (88 bytes on 32-bit Windows, 104 on 64-bit).
struct NotifyIconData {
    WindowHandle window = 0;
    std::uint32_t id = 0;
    std::uint32_t flags = 0;
    std::uint32_t callbackMessage = 0;
    Handle icon = 0;
    char tip[64] = {};
};

// What PostMessageA answered, with GetLastError's value when it refused.
struct PostResult {
    bool posted = false;
    std::uint32_t lastError = 0;  // 0 when posted
};

// NOTIFYICONDATAW in its second (XP) form, the fields a balloon sets. The adapter names the form by
// its size (936 bytes on 32-bit Windows, 952 on 64-bit).
struct NotifyIconDataW {
    WindowHandle window = 0;
    std::uint32_t id = 0;
    std::uint32_t flags = 0;
    char16_t info[256] = {};       // the balloon's text
    std::uint32_t timeout = 0;     // milliseconds, XP's balloon only
    char16_t infoTitle[64] = {};
    std::uint32_t infoFlags = 0;
};

// ===== clock, files, system facts: types =====

// SYSTEMTIME.
struct SystemTime {
    std::uint16_t year = 0, month = 0, dayOfWeek = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
};

// RTL_OSVERSIONINFOW, the fields we read.
struct OsVersionInfo {
    std::uint32_t majorVersion = 0, minorVersion = 0, buildNumber = 0, platformId = 0;
    char16_t csdVersion[128] = {};  // the service pack, e.g. u"Service Pack 3"; empty when none
};

class Platform {
public:
    virtual ~Platform() = default;

    // --- timers (user32)
    virtual std::uintptr_t setTimer(WindowHandle window, std::uintptr_t id, std::uint32_t elapseMs) = 0;
    virtual bool killTimer(WindowHandle window, std::uintptr_t id) = 0;

    // --- input posted to a window, and the queries its defaults need (user32)
    // PostMessageA, and GetLastError right after it when it refused.
    virtual PostResult postMessageA(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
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
    virtual int getWindowTextW(WindowHandle window, char16_t* buffer, int maxCount) = 0;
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
    // --- windows, hotkeys, tray, menus, process (user32, shell32, kernel32, ole32)
    // Texts shown to the user go through the wide calls (UTF-16); ANSI texts are
    // bytes in the system's code page.
    virtual Handle getModuleHandleW(const char16_t* moduleName) = 0;
    // The resource is an integer identifier (MAKEINTRESOURCEW) in both calls.
    virtual Handle loadIconW(Handle instance, std::int32_t resourceId) = 0;
    virtual Handle loadCursorW(Handle instance, std::int32_t resourceId) = 0;
    virtual std::uint16_t registerClassExW(const WindowClass& windowClass) = 0;
    // `id` is the hMenu argument: a child window's identifier.
    virtual WindowHandle createWindowExW(std::uint32_t exStyle, const char16_t* className, const char16_t* windowName,
                                         std::uint32_t style, int x, int y, int width, int height,
                                         WindowHandle parent, std::uintptr_t id, Handle instance) = 0;
    virtual bool destroyWindow(WindowHandle window) = 0;
    virtual bool showWindow(WindowHandle window, int command) = 0;
    virtual bool setWindowTextW(WindowHandle window, const char16_t* text) = 0;
    // 0 when the system could not register the message.
    virtual std::uint32_t registerWindowMessageW(const char16_t* name) = 0;
    virtual bool setForegroundWindow(WindowHandle window) = 0;
    virtual std::intptr_t sendMessageA(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                       std::intptr_t lParam) = 0;
    virtual std::intptr_t sendMessageW(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                       std::intptr_t lParam) = 0;
    // SetWindowLongPtrA/W(window, GWLP_WNDPROC, the address of `procedure`) (SetWindowLongA/W
    // on 32-bit Windows); returns the procedure it replaced.
    virtual ProcedureHandle setWindowLongPtrA(WindowHandle window, WindowProcedure procedure) = 0;
    virtual ProcedureHandle setWindowLongPtrW(WindowHandle window, WindowProcedure procedure) = 0;
    virtual std::intptr_t callWindowProcA(ProcedureHandle procedure, WindowHandle window, std::uint32_t message,
                                          std::uintptr_t wParam, std::intptr_t lParam) = 0;
    virtual std::intptr_t callWindowProcW(ProcedureHandle procedure, WindowHandle window, std::uint32_t message,
                                          std::uintptr_t wParam, std::intptr_t lParam) = 0;
    // GetMessageW(message, no window filter, 0, 0): > 0 a message, 0 WM_QUIT, -1 an error.
    virtual int getMessageW(Message& message) = 0;
    virtual bool translateMessage(const Message& message) = 0;
    virtual std::intptr_t dispatchMessageW(const Message& message) = 0;
    virtual bool registerHotKey(WindowHandle window, std::int32_t id, std::uint32_t modifiers,
                                std::uint32_t virtualKey) = 0;
    virtual bool shell_NotifyIconA(std::uint32_t message, const NotifyIconData& data) = 0;
    virtual bool shell_NotifyIconW(std::uint32_t message, const NotifyIconDataW& data) = 0;
    // CreateIconFromResourceEx over `size` bytes of one image of an icon file.
    virtual Handle createIconFromResourceEx(const std::uint8_t* bits, std::uint32_t size, bool icon,
                                            std::uint32_t version, int width, int height, std::uint32_t flags) = 0;
    virtual bool destroyIcon(Handle icon) = 0;
    virtual Handle createPopupMenu() = 0;
    // A null text for MF_SEPARATOR.
    virtual bool appendMenuW(Handle menu, std::uint32_t flags, std::uintptr_t id, const char16_t* text) = 0;
    // TrackPopupMenu(menu, flags, x, y, 0, owner, no rectangle).
    virtual int trackPopupMenu(Handle menu, std::uint32_t flags, int x, int y, WindowHandle owner) = 0;
    virtual bool destroyMenu(Handle menu) = 0;
    virtual int messageBoxW(WindowHandle owner, const char16_t* text, const char16_t* caption,
                            std::uint32_t type) = 0;
    // Resources of a module, the type and name integer identifiers (MAKEINTRESOURCEW).
    virtual Handle findResourceW(Handle instance, std::int32_t resourceId, std::int32_t type) = 0;
    virtual std::uint32_t sizeofResource(Handle instance, Handle resource) = 0;
    virtual Handle loadResource(Handle instance, Handle resource) = 0;
    virtual const std::uint8_t* lockResource(Handle loaded) = 0;
    // GetModuleFileNameA(the program's own module, buffer, size).
    virtual std::uint32_t getModuleFileNameA(char* buffer, std::uint32_t size) = 0;
    virtual bool setCurrentDirectoryA(const char* path) = 0;
    virtual std::int32_t oleInitialize() = 0;  // an HRESULT
    virtual void oleUninitialize() = 0;
    virtual Handle loadLibraryA(const char* fileName) = 0;
    virtual ProcAddress getProcAddress(Handle module, const char* procName) = 0;
    virtual bool freeLibrary(Handle module) = 0;
    // Calls an entry bound by getProcAddress as the skin engine's SkinH_Attach_Ex
    // (skin/skinh_el.h) and gives back its result.
    virtual int skinH_Attach_Ex(ProcAddress entry, const char* skinFile, const char* password) = 0;
    // Call entries of user32 bound by getProcAddress, which older Windows lack:
    // ChangeWindowMessageFilterEx(window, message, action, no status record) (Windows 7 and later)
    // and ChangeWindowMessageFilter(message, flag) (Vista).
    virtual bool changeWindowMessageFilterEx(ProcAddress entry, WindowHandle window, std::uint32_t message,
                                             std::uint32_t action) = 0;
    virtual bool changeWindowMessageFilter(ProcAddress entry, std::uint32_t message, std::uint32_t flag) = 0;
    [[noreturn]] virtual void exitProcess(std::uint32_t exitCode) = 0;

    // --- the system's web browser control, hosted in a window of ours (ole32, IWebBrowser2)
    // Creates the control and activates it in place inside `host`: CoCreateInstance(CLSID_WebBrowser),
    // IOleObject::SetClientSite with our minimal container, DoVerb(OLEIVERB_INPLACEACTIVATE).
    // 0 when the system has no browser control.
    virtual Handle createWebBrowser(WindowHandle host) = 0;
    virtual std::int32_t webBrowserPutOffline(Handle browser, bool offline) = 0;
    virtual std::int32_t webBrowserPutSilent(Handle browser, bool silent) = 0;
    virtual std::int32_t webBrowserExecWB(Handle browser, std::uint32_t command, std::uint32_t option,
                                          std::int32_t value) = 0;
    virtual std::int32_t webBrowserNavigate(Handle browser, const char16_t* url) = 0;
    // IOleObject::Close, SetClientSite(null) and the last Release.
    virtual void releaseWebBrowser(Handle browser) = 0;

    // --- clock, window state, errors, files, the file manager (kernel32, user32, shell32)
    // GetTickCount: XP has no GetTickCount64.
    virtual std::uint32_t getTickCount() = 0;
    virtual void getLocalTime(SystemTime& time) = 0;
    virtual bool getClientRect(WindowHandle window, Rect& rect) = 0;
    virtual bool isIconic(WindowHandle window) = 0;
    virtual std::uint32_t getLastError() = 0;
    // FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, 0, error, the default
    // language, buffer, size, 0): the characters written, 0 on failure.
    virtual std::uint32_t formatMessageW(std::uint32_t error, char16_t* buffer, std::uint32_t size) = 0;
    // MultiByteToWideChar(CP_ACP, 0, ...): bytes in the system's ANSI code page to UTF-16.
    virtual int multiByteToWideChar(const char* bytes, int byteCount, char16_t* buffer, int bufferCount) = 0;
    // GetModuleFileNameW(the program's own module, buffer, size).
    virtual std::uint32_t getModuleFileNameW(char16_t* buffer, std::uint32_t size) = 0;
    virtual std::uint32_t getTempPathW(std::uint32_t size, char16_t* buffer) = 0;
    // GetSystemDirectoryA: where a system library is loaded from by its full path.
    virtual std::uint32_t getSystemDirectoryA(char* buffer, std::uint32_t size) = 0;
    // CreateDirectoryW(path, no security attributes).
    virtual bool createDirectoryW(const char16_t* path) = 0;
    // CreateFileW(path, access, shareMode, no security attributes, creationDisposition, flagsAndAttributes,
    // no template); kInvalidHandle on failure.
    virtual Handle createFileW(const char16_t* path, std::uint32_t access, std::uint32_t shareMode,
                               std::uint32_t creationDisposition, std::uint32_t flagsAndAttributes) = 0;
    // WriteFile(file, data, size, &written, no overlapped I/O).
    virtual bool writeFile(Handle file, const std::uint8_t* data, std::uint32_t size, std::uint32_t& written) = 0;
    virtual bool deleteFileW(const char16_t* path) = 0;
    virtual bool removeDirectoryW(const char16_t* path) = 0;
    // ShellExecuteW: the HINSTANCE it gives back, as an integer; above 32 when it succeeded.
    virtual std::intptr_t shellExecuteW(WindowHandle owner, const char16_t* operation, const char16_t* file,
                                        const char16_t* parameters, const char16_t* directory, int showCommand) = 0;
    // Call entries bound by getProcAddress, which older Windows lack:
    // ntdll's RtlGetVersion (an NTSTATUS, 0 on success; the adapter sets the record's size),
    // dwmapi's DwmIsCompositionEnabled (an HRESULT; Vista and later)
    // and user32's GetDpiForSystem (Windows 10 1607 and later).
    virtual std::int32_t rtlGetVersion(ProcAddress entry, OsVersionInfo& info) = 0;
    virtual std::int32_t dwmIsCompositionEnabled(ProcAddress entry, bool& enabled) = 0;
    virtual std::uint32_t getDpiForSystem(ProcAddress entry) = 0;
};

}  // namespace morvish
