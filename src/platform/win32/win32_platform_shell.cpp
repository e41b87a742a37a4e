// The Win32 adapter's windows, hotkeys, notification area, menus, resources and
// process services: each method is the one Win32 call it is named after.
// The SDK's macros carry the names of our own constants: ours are copied
// before windows.h comes in (see sdk_value_check.h).
#include "platform/win32/latency_marks.h"
#include "platform/win32/sdk_value_check.h"

// Window, key, menu, tray and browser constants the core names. They are copied and checked the
// same way as the file list.
#define MORVISH_SHELL_VALUES(X)                                                                              \
    X(WM_SETFONT) X(WM_KEYDOWN) X(WM_NULL) X(WM_DESTROY) X(WM_LBUTTONUP) X(WM_LBUTTONDBLCLK) X(WM_RBUTTONUP)  \
    X(VK_ESCAPE) X(VK_HOME) X(WS_CHILD) X(WS_VISIBLE) X(WS_CLIPSIBLINGS) X(WS_CLIPCHILDREN) X(WS_CAPTION)     \
    X(WS_SYSMENU) X(WS_THICKFRAME) X(WS_MINIMIZEBOX) X(WS_MAXIMIZEBOX) X(BS_GROUPBOX) X(SS_LEFT) X(CS_VREDRAW) \
    X(CS_HREDRAW) X(SW_HIDE) X(SW_SHOW) X(COLOR_BTNFACE) X(DEFAULT_GUI_FONT) X(MOD_ALT) X(MOD_CONTROL)       \
    X(MOD_SHIFT) X(NIM_ADD) X(NIM_MODIFY) X(NIM_DELETE) X(NIF_MESSAGE) X(NIF_ICON) X(NIF_TIP) X(MF_STRING)   \
    X(MF_GRAYED) X(MF_CHECKED) X(MF_SEPARATOR) X(TPM_RIGHTALIGN) X(LR_DEFAULTCOLOR) X(MB_ICONERROR)          \
    X(OLECMDID_ZOOM) X(OLECMDEXECOPT_DONTPROMPTUSER) X(NIF_INFO) X(NIIF_INFO) X(ERROR_ACCESS_DENIED)         \
    X(ERROR_INVALID_WINDOW_HANDLE) X(ERROR_NOT_ENOUGH_QUOTA)
// Values of Vista and Windows 7 that an SDK set to an older Windows does not define.
#define MORVISH_NEWER_SHELL_VALUES(X) X(MOD_NOREPEAT) X(MSGFLT_ADD) X(MSGFLT_ALLOW)
namespace core_values {
// These are copied before windows.h, so the SDK macros cannot replace the names. The newer values
// are copied unconditionally because the core uses them even when the SDK lacks them.
MORVISH_SHELL_VALUES(MORVISH_COPY_CORE_VALUE)
MORVISH_NEWER_SHELL_VALUES(MORVISH_COPY_CORE_VALUE)
// Resource identifiers that the SDK only spells as MAKEINTRESOURCE(n).
static_assert(::morvish::win32::IDC_ARROW == 32512 && ::morvish::win32::RT_RCDATA == 10);
}  // namespace core_values

#include "platform/win32/win32_platform.h"

#include "../../../skin/skinh_el.h"
#include "platform/win32/web_browser_host.h"
#include "platform/win32/window_procedures.h"

#include <windows.h>
#include <docobj.h>
#include <shellapi.h>

#include <cstring>

namespace morvish {

// The core names these values without windows.h; they must be the SDK's.
MORVISH_SHELL_VALUES(MORVISH_CHECK_SDK_VALUE)
static_assert(sizeof(wchar_t) == sizeof(char16_t));
// Below, procedure and entry handles are cast directly to WNDPROC and FARPROC; the cast only keeps
// the value when the sizes match.
static_assert(sizeof(ProcedureHandle) == sizeof(WNDPROC) && sizeof(ProcAddress) == sizeof(FARPROC));
// The record goes out in its first form, at that form's size on this architecture: 88 bytes on
// 32-bit Windows, 104 on 64-bit (wider handles, and padding before them).
static_assert(NOTIFYICONDATAA_V1_SIZE == (sizeof(void*) == 4 ? 88 : 104));
#ifdef MOD_NOREPEAT
// Checked only when the SDK defines MOD_NOREPEAT. With an older target the copied values stand
// unchecked.
MORVISH_NEWER_SHELL_VALUES(MORVISH_CHECK_SDK_VALUE)
#endif
// The balloon's record goes out in its second (XP) form: 936 bytes on 32-bit Windows, 952 on 64-bit.
static_assert(NOTIFYICONDATAW_V2_SIZE == (sizeof(void*) == 4 ? 936 : 952));

namespace {

// Casts between the core's opaque handles and the SDK types. Each is a reinterpret_cast, so no
// value changes and whoever owned the handle still owns it.
HWND hwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }
HINSTANCE hinstance(Handle instance) { return reinterpret_cast<HINSTANCE>(instance); }
LPCWSTR wide(const char16_t* text) { return reinterpret_cast<LPCWSTR>(text); }
template <typename T>
Handle handle(T h) {
    return reinterpret_cast<Handle>(h);
}

// Rebuilds a MSG field by field. Any SDK field that Message lacks stays zero from the value
// initialization.
MSG toMsg(const Message& message) {
    MSG msg{};
    msg.hwnd = hwnd(message.window);
    msg.message = message.message;
    msg.wParam = message.wParam;
    msg.lParam = message.lParam;
    msg.time = message.time;
    msg.pt = {message.point.x, message.point.y};
    return msg;
}

// The reverse of toMsg, used to hand getMessageW's result to the core.
Message fromMsg(const MSG& msg) {
    Message message;
    message.window = handle(msg.hwnd);
    message.message = msg.message;
    message.wParam = msg.wParam;
    message.lParam = msg.lParam;
    message.time = msg.time;
    message.point = {msg.pt.x, msg.pt.y};
    return message;
}

// windowProcedureAddress turns a WindowProcedure into the function the system will call, and
// LONG_PTR is the form SetWindowLongPtr takes.
LONG_PTR procedureAddress(WindowProcedure procedure) {
    return reinterpret_cast<LONG_PTR>(windowProcedureAddress(procedure));
}

}  // namespace

Handle Win32Platform::getModuleHandleW(const char16_t* moduleName) {
    return handle(::GetModuleHandleW(wide(moduleName)));
}

Handle Win32Platform::loadIconW(Handle instance, std::int32_t resourceId) {
    return handle(::LoadIconW(hinstance(instance), MAKEINTRESOURCEW(resourceId)));
}

Handle Win32Platform::loadCursorW(Handle instance, std::int32_t resourceId) {
    return handle(::LoadCursorW(hinstance(instance), MAKEINTRESOURCEW(resourceId)));
}

std::uint16_t Win32Platform::registerClassExW(const WindowClass& windowClass) {
    WNDCLASSEXW raw{};
    // Registration fails unless cbSize holds the record's size. Menu name, extra bytes and small
    // icon stay zero. The return is the class atom, or zero on failure.
    raw.cbSize = sizeof raw;
    raw.style = windowClass.style;
    raw.lpfnWndProc = windowProcedureAddress(windowClass.procedure);
    raw.hInstance = hinstance(windowClass.instance);
    raw.hIcon = reinterpret_cast<HICON>(windowClass.icon);
    raw.hCursor = reinterpret_cast<HCURSOR>(windowClass.cursor);
    raw.hbrBackground = reinterpret_cast<HBRUSH>(windowClass.background);
    raw.lpszClassName = wide(windowClass.className);
    return ::RegisterClassExW(&raw);
}

WindowHandle Win32Platform::createWindowExW(std::uint32_t exStyle, const char16_t* className,
                                            const char16_t* windowName, std::uint32_t style, int x, int y,
                                            int width, int height, WindowHandle parent, std::uintptr_t id,
                                            Handle instance) {
    // For a child window the id travels in the HMENU slot, where Windows reads it as the control
    // identifier. The creation parameter is null.
    return handle(::CreateWindowExW(exStyle, wide(className), wide(windowName), style, x, y, width, height,
                                    hwnd(parent), reinterpret_cast<HMENU>(id), hinstance(instance), nullptr));
}

bool Win32Platform::destroyWindow(WindowHandle window) { return ::DestroyWindow(hwnd(window)) != 0; }

bool Win32Platform::showWindow(WindowHandle window, int command) { return ::ShowWindow(hwnd(window), command) != 0; }

bool Win32Platform::setWindowTextW(WindowHandle window, const char16_t* text) {
    const bool set = ::SetWindowTextW(hwnd(window), wide(text)) != 0;
    // The mark follows the call, so it is taken only after the window already holds the new text.
    MORVISH_MARK("SetWindowTextW");
    return set;
}

std::uint32_t Win32Platform::registerWindowMessageW(const char16_t* name) { return ::RegisterWindowMessageW(wide(name)); }

bool Win32Platform::setForegroundWindow(WindowHandle window) { return ::SetForegroundWindow(hwnd(window)) != 0; }

std::intptr_t Win32Platform::sendMessageA(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                          std::intptr_t lParam) {
    return ::SendMessageA(hwnd(window), message, wParam, lParam);
}

std::intptr_t Win32Platform::sendMessageW(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                          std::intptr_t lParam) {
    return ::SendMessageW(hwnd(window), message, wParam, lParam);
}

ProcedureHandle Win32Platform::setWindowLongPtrA(WindowHandle window, WindowProcedure procedure) {
    // The A or W setter decides whether messages reach the new procedure as ANSI or Unicode. The
    // returned previous procedure is what callWindowProcA must be given.
    return ::SetWindowLongPtrA(hwnd(window), GWLP_WNDPROC, procedureAddress(procedure));
}

ProcedureHandle Win32Platform::setWindowLongPtrW(WindowHandle window, WindowProcedure procedure) {
    return ::SetWindowLongPtrW(hwnd(window), GWLP_WNDPROC, procedureAddress(procedure));
}

std::intptr_t Win32Platform::callWindowProcA(ProcedureHandle procedure, WindowHandle window, std::uint32_t message,
                                             std::uintptr_t wParam, std::intptr_t lParam) {
    // Goes through CallWindowProcA rather than a direct call, since the stored value may not be a
    // plain function address.
    return ::CallWindowProcA(reinterpret_cast<WNDPROC>(procedure), hwnd(window), message, wParam, lParam);
}

std::intptr_t Win32Platform::callWindowProcW(ProcedureHandle procedure, WindowHandle window, std::uint32_t message,
                                             std::uintptr_t wParam, std::intptr_t lParam) {
    return ::CallWindowProcW(reinterpret_cast<WNDPROC>(procedure), hwnd(window), message, wParam, lParam);
}

int Win32Platform::getMessageW(Message& message) {
    MSG msg{};
    // A null window and a 0 to 0 filter take every message of this thread. message is filled even
    // when the result is 0 or -1, from whatever msg then holds.
    const int result = ::GetMessageW(&msg, nullptr, 0, 0);
    message = fromMsg(msg);
    return result;
}

bool Win32Platform::translateMessage(const Message& message) {
    const MSG msg = toMsg(message);
    // TranslateMessage posts character messages for key presses, so it comes before
    // dispatchMessageW for the same message.
    return ::TranslateMessage(&msg) != 0;
}

std::intptr_t Win32Platform::dispatchMessageW(const Message& message) {
    const MSG msg = toMsg(message);
    return ::DispatchMessageW(&msg);
}

bool Win32Platform::registerHotKey(WindowHandle window, std::int32_t id, std::uint32_t modifiers,
                                   std::uint32_t virtualKey) {
    return ::RegisterHotKey(hwnd(window), id, modifiers, virtualKey) != 0;
}

// The records' forms are named by their sizes, which every Windows since 2000 accepts:
// the first form of the icon record and XP's form of the balloon record.
static_assert(sizeof(void*) != 4 || NOTIFYICONDATAA_V1_SIZE == 88, "the icon record's first form");
// These repeat the 32-bit sizes alone, so a mismatch reports which record broke.
static_assert(sizeof(void*) != 4 || NOTIFYICONDATAW_V2_SIZE == 936, "the balloon record's XP form");

bool Win32Platform::shell_NotifyIconA(std::uint32_t message, const NotifyIconData& data) {
    NOTIFYICONDATAA raw{};
    // With the first form's size, Windows reads only the fields through szTip. The tip is copied
    // at its full array size, bytes after the terminator included.
    raw.cbSize = NOTIFYICONDATAA_V1_SIZE;
    raw.hWnd = hwnd(data.window);
    raw.uID = data.id;
    raw.uFlags = data.flags;
    raw.uCallbackMessage = data.callbackMessage;
    raw.hIcon = reinterpret_cast<HICON>(data.icon);
    std::memcpy(raw.szTip, data.tip, sizeof data.tip);
    return ::Shell_NotifyIconA(message, &raw) != 0;
}

bool Win32Platform::shell_NotifyIconW(std::uint32_t message, const NotifyIconDataW& data) {
    NOTIFYICONDATAW raw{};
    // Icon, tip and callback message stay zero in this record, so a flag naming them would send
    // zeros. For example, flags of NIF_INFO update only the balloon text, title, timeout and icon
    // kind.
    raw.cbSize = NOTIFYICONDATAW_V2_SIZE;
    raw.hWnd = hwnd(data.window);
    raw.uID = data.id;
    raw.uFlags = data.flags;
    std::memcpy(raw.szInfo, data.info, sizeof data.info);
    raw.uTimeout = data.timeout;
    std::memcpy(raw.szInfoTitle, data.infoTitle, sizeof data.infoTitle);
    raw.dwInfoFlags = data.infoFlags;
    return ::Shell_NotifyIconW(message, &raw) != 0;
}

Handle Win32Platform::createIconFromResourceEx(const std::uint8_t* bits, std::uint32_t size, bool icon,
                                               std::uint32_t version, int width, int height, std::uint32_t flags) {
    // The SDK declares the bits as non-const PBYTE; the function only reads them.
    return handle(::CreateIconFromResourceEx(const_cast<PBYTE>(bits), size, icon ? TRUE : FALSE, version, width,
                                             height, flags));
}

bool Win32Platform::destroyIcon(Handle icon) { return ::DestroyIcon(reinterpret_cast<HICON>(icon)) != 0; }

Handle Win32Platform::createPopupMenu() { return handle(::CreatePopupMenu()); }

bool Win32Platform::appendMenuW(Handle menu, std::uint32_t flags, std::uintptr_t id, const char16_t* text) {
    return ::AppendMenuW(reinterpret_cast<HMENU>(menu), flags, id, wide(text)) != 0;
}

int Win32Platform::trackPopupMenu(Handle menu, std::uint32_t flags, int x, int y, WindowHandle owner) {
    // The reserved argument is 0 and no exclusion rectangle is passed. With TPM_RETURNCMD in
    // flags, the result is the chosen item's id, or zero if none was chosen.
    return ::TrackPopupMenu(reinterpret_cast<HMENU>(menu), flags, x, y, 0, hwnd(owner), nullptr);
}

bool Win32Platform::destroyMenu(Handle menu) { return ::DestroyMenu(reinterpret_cast<HMENU>(menu)) != 0; }

int Win32Platform::messageBoxW(WindowHandle owner, const char16_t* text, const char16_t* caption,
                               std::uint32_t type) {
    return ::MessageBoxW(hwnd(owner), wide(text), wide(caption), type);
}

Handle Win32Platform::findResourceW(Handle instance, std::int32_t resourceId, std::int32_t type) {
    // Both id and type go through MAKEINTRESOURCEW, so for example RT_RCDATA is reached as type
    // 10.
    return handle(::FindResourceW(hinstance(instance), MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(type)));
}

// Call in order: findResourceW, then sizeofResource and loadResource on its result, then
// lockResource on the loaded handle. The locked bytes need no unlocking and stay valid while the
// module is loaded.
std::uint32_t Win32Platform::sizeofResource(Handle instance, Handle resource) {
    return ::SizeofResource(hinstance(instance), reinterpret_cast<HRSRC>(resource));
}

Handle Win32Platform::loadResource(Handle instance, Handle resource) {
    return handle(::LoadResource(hinstance(instance), reinterpret_cast<HRSRC>(resource)));
}

const std::uint8_t* Win32Platform::lockResource(Handle loaded) {
    return static_cast<const std::uint8_t*>(::LockResource(reinterpret_cast<HGLOBAL>(loaded)));
}

std::uint32_t Win32Platform::getModuleFileNameA(char* buffer, std::uint32_t size) {
    return ::GetModuleFileNameA(nullptr, buffer, size);
}

bool Win32Platform::setCurrentDirectoryA(const char* path) { return ::SetCurrentDirectoryA(path) != 0; }

// Returns the HRESULT. S_FALSE means OLE was already initialized on this thread, and it still
// needs a matching oleUninitialize.
std::int32_t Win32Platform::oleInitialize() { return ::OleInitialize(nullptr); }

void Win32Platform::oleUninitialize() { ::OleUninitialize(); }

Handle Win32Platform::loadLibraryA(const char* fileName) { return handle(::LoadLibraryA(fileName)); }

ProcAddress Win32Platform::getProcAddress(Handle module, const char* procName) {
    return reinterpret_cast<ProcAddress>(::GetProcAddress(reinterpret_cast<HMODULE>(module), procName));
}

bool Win32Platform::freeLibrary(Handle module) { return ::FreeLibrary(reinterpret_cast<HMODULE>(module)) != 0; }

int Win32Platform::skinH_Attach_Ex(ProcAddress entry, const char* skinFile, const char* password) {
    // entry is called as SkinAttachExEntry, so it must be the address of an export with that
    // signature.
    return reinterpret_cast<SkinAttachExEntry>(entry)(skinFile, password);
}

bool Win32Platform::changeWindowMessageFilterEx(ProcAddress entry, WindowHandle window, std::uint32_t message,
                                                std::uint32_t action) {
    using Entry = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
    // The function exists only from Windows 7, so it is called through the resolved entry. The
    // null last argument skips the status output.
    return reinterpret_cast<Entry>(entry)(hwnd(window), message, action, nullptr) != 0;
}

bool Win32Platform::changeWindowMessageFilter(ProcAddress entry, std::uint32_t message, std::uint32_t flag) {
    using Entry = BOOL(WINAPI*)(UINT, DWORD);
    // Vista's process-wide form of the message filter, reached the same way through a resolved
    // entry.
    return reinterpret_cast<Entry>(entry)(message, flag) != 0;
}

void Win32Platform::exitProcess(std::uint32_t exitCode) { ::ExitProcess(exitCode); }

// The browser's state lives behind the Handle that web_browser::create returns. Each call below
// passes it back, until release ends it.
Handle Win32Platform::createWebBrowser(WindowHandle host) { return web_browser::create(hwnd(host)); }

std::int32_t Win32Platform::webBrowserPutOffline(Handle browser, bool offline) {
    return web_browser::putOffline(browser, offline);
}

std::int32_t Win32Platform::webBrowserPutSilent(Handle browser, bool silent) {
    return web_browser::putSilent(browser, silent);
}

std::int32_t Win32Platform::webBrowserExecWB(Handle browser, std::uint32_t command, std::uint32_t option,
                                             std::int32_t value) {
    return web_browser::execWB(browser, command, option, value);
}

std::int32_t Win32Platform::webBrowserNavigate(Handle browser, const char16_t* url) {
    // Only the URL needs conversion, to the SDK's wide string type.
    return web_browser::navigate(browser, wide(url));
}

void Win32Platform::releaseWebBrowser(Handle browser) { web_browser::release(browser); }

}  // namespace morvish
