// The Win32 adapter's clock, window state, error texts and the entries of newer
// systems bound at run time: each method is the one Win32 call it is named after.
// The SDK's macros carry the names of our own constants: ours are copied
// before windows.h comes in (see sdk_value_check.h).
#include "platform/win32/sdk_value_check.h"

#define MORVISH_SYSTEM_VALUES(X)                                                                          \
    X(WM_CHAR) X(VK_CONTROL) X(LOGPIXELSX) X(LOGPIXELSY) X(SM_CYCAPTION) X(SM_CXBORDER) X(SM_CYBORDER)    \
    X(SM_CXFIXEDFRAME) X(SM_CYFIXEDFRAME) X(SM_CXSIZEFRAME) X(SM_CYSIZEFRAME) X(ERROR_INSUFFICIENT_BUFFER) \
    X(ERROR_INVALID_PARAMETER) X(ERROR_MR_MID_NOT_FOUND)
namespace core_values {
MORVISH_SYSTEM_VALUES(MORVISH_COPY_CORE_VALUE)
}

#include "platform/win32/win32_platform.h"

#include <windows.h>

#include <cstring>

namespace morvish {

// The core names these values without windows.h; they must be the SDK's.
MORVISH_SYSTEM_VALUES(MORVISH_CHECK_SDK_VALUE)
static_assert(sizeof(wchar_t) == sizeof(char16_t));
static_assert(sizeof(OsVersionInfo::csdVersion) == sizeof(RTL_OSVERSIONINFOW::szCSDVersion));

namespace {

HWND hwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }

}  // namespace

std::uint32_t Win32Platform::getTickCount() { return ::GetTickCount(); }

void Win32Platform::getLocalTime(SystemTime& time) {
    SYSTEMTIME raw{};
    ::GetLocalTime(&raw);
    time = {raw.wYear, raw.wMonth, raw.wDayOfWeek, raw.wDay, raw.wHour, raw.wMinute, raw.wSecond, raw.wMilliseconds};
}

bool Win32Platform::getClientRect(WindowHandle window, Rect& rect) {
    RECT r{};
    const bool ok = ::GetClientRect(hwnd(window), &r) != 0;
    rect = {r.left, r.top, r.right, r.bottom};
    return ok;
}

bool Win32Platform::isIconic(WindowHandle window) { return ::IsIconic(hwnd(window)) != 0; }

std::uint32_t Win32Platform::getLastError() { return ::GetLastError(); }

std::uint32_t Win32Platform::formatMessageW(std::uint32_t error, char16_t* buffer, std::uint32_t size) {
    return ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                            reinterpret_cast<LPWSTR>(buffer), size, nullptr);
}

int Win32Platform::multiByteToWideChar(const char* bytes, int byteCount, char16_t* buffer, int bufferCount) {
    return ::MultiByteToWideChar(CP_ACP, 0, bytes, byteCount, reinterpret_cast<LPWSTR>(buffer), bufferCount);
}

std::int32_t Win32Platform::rtlGetVersion(ProcAddress entry, OsVersionInfo& info) {
    using Entry = LONG(WINAPI*)(RTL_OSVERSIONINFOW*);
    RTL_OSVERSIONINFOW raw{};
    raw.dwOSVersionInfoSize = sizeof raw;
    const LONG status = reinterpret_cast<Entry>(entry)(&raw);
    info.majorVersion = raw.dwMajorVersion;
    info.minorVersion = raw.dwMinorVersion;
    info.buildNumber = raw.dwBuildNumber;
    info.platformId = raw.dwPlatformId;
    std::memcpy(info.csdVersion, raw.szCSDVersion, sizeof info.csdVersion);
    return status;
}

std::int32_t Win32Platform::dwmIsCompositionEnabled(ProcAddress entry, bool& enabled) {
    using Entry = HRESULT(WINAPI*)(BOOL*);
    BOOL on = FALSE;
    const HRESULT result = reinterpret_cast<Entry>(entry)(&on);
    enabled = on != FALSE;
    return result;
}

std::uint32_t Win32Platform::getDpiForSystem(ProcAddress entry) {
    using Entry = UINT(WINAPI*)();
    return reinterpret_cast<Entry>(entry)();
}

}  // namespace morvish
