// The Win32 adapter's files and the file manager: each method is the one Win32
// call it is named after.
// The SDK's macros carry the names of our own constants: ours are copied
// before windows.h comes in (see sdk_value_check.h).
#include "platform/win32/sdk_value_check.h"

// The SDK constants the file code names. The list is expanded once before windows.h to copy the
// core's values, and once after to check them against the SDK's macros.
#define MORVISH_FILE_VALUES(X)                                                                             \
    X(GENERIC_WRITE) X(FILE_SHARE_READ) X(CREATE_NEW) X(CREATE_ALWAYS) X(OPEN_EXISTING) X(OPEN_ALWAYS)      \
    X(TRUNCATE_EXISTING) X(FILE_ATTRIBUTE_NORMAL) X(SW_SHOWNORMAL) X(ERROR_FILE_NOT_FOUND)                 \
    X(ERROR_PATH_NOT_FOUND) X(ERROR_INVALID_HANDLE) X(ERROR_SHARING_VIOLATION) X(ERROR_FILE_EXISTS)        \
    X(ERROR_DISK_FULL) X(ERROR_DIR_NOT_EMPTY) X(ERROR_ALREADY_EXISTS)
namespace core_values {
MORVISH_FILE_VALUES(MORVISH_COPY_CORE_VALUE)
}

#include "platform/win32/win32_platform.h"

#include <windows.h>
#include <shellapi.h>

namespace morvish {

// The core names these values without windows.h; they must be the SDK's.
MORVISH_FILE_VALUES(MORVISH_CHECK_SDK_VALUE)
static_assert(sizeof(wchar_t) == sizeof(char16_t));

namespace {

// Bridges char16_t text to the SDK's wide string types. The static_assert on equal sizes below
// keeps every code unit intact through the cast.
LPCWSTR wide(const char16_t* text) { return reinterpret_cast<LPCWSTR>(text); }
LPWSTR wide(char16_t* text) { return reinterpret_cast<LPWSTR>(text); }

}  // namespace

// A null module asks for the running executable's path. The result is the number of characters
// copied, and it equals size when the path was cut short.
std::uint32_t Win32Platform::getModuleFileNameW(char16_t* buffer, std::uint32_t size) {
    return ::GetModuleFileNameW(nullptr, wide(buffer), size);
}

// Size comes before buffer here, in the order GetTempPathW itself uses.
std::uint32_t Win32Platform::getTempPathW(std::uint32_t size, char16_t* buffer) {
    return ::GetTempPathW(size, wide(buffer));
}

std::uint32_t Win32Platform::getSystemDirectoryA(char* buffer, std::uint32_t size) {
    return ::GetSystemDirectoryA(buffer, size);
}

// Passing null security attributes gives the new directory the default descriptor.
bool Win32Platform::createDirectoryW(const char16_t* path) { return ::CreateDirectoryW(wide(path), nullptr) != 0; }

// No security attributes or template file are passed. On failure the handle is
// INVALID_HANDLE_VALUE, which the callers compare against.
Handle Win32Platform::createFileW(const char16_t* path, std::uint32_t access, std::uint32_t shareMode,
                                  std::uint32_t creationDisposition, std::uint32_t flagsAndAttributes) {
    return reinterpret_cast<Handle>(
        ::CreateFileW(wide(path), access, shareMode, nullptr, creationDisposition, flagsAndAttributes, nullptr));
}

// done starts at zero, so written is defined even when WriteFile fails before reporting a count.
bool Win32Platform::writeFile(Handle file, const std::uint8_t* data, std::uint32_t size, std::uint32_t& written) {
    DWORD done = 0;
    const bool ok = ::WriteFile(reinterpret_cast<HANDLE>(file), data, size, &done, nullptr) != 0;
    written = done;
    return ok;
}

bool Win32Platform::deleteFileW(const char16_t* path) { return ::DeleteFileW(wide(path)) != 0; }

bool Win32Platform::removeDirectoryW(const char16_t* path) { return ::RemoveDirectoryW(wide(path)) != 0; }

std::intptr_t Win32Platform::shellExecuteW(WindowHandle owner, const char16_t* operation, const char16_t* file,
                                           const char16_t* parameters, const char16_t* directory, int showCommand) {
    // The instance handle becomes an integer because only its value as a result code matters.
    return reinterpret_cast<std::intptr_t>(::ShellExecuteW(reinterpret_cast<HWND>(owner), wide(operation), wide(file),
                                                           wide(parameters), wide(directory), showCommand));
}

}  // namespace morvish
