// The fake's clock, window state, error texts, ANSI texts and the entries of
// newer systems bound at run time.
#include <algorithm>

#include "fake/fake_code_page.h"
#include "fake/fake_platform.h"
#include "platform/win32_values.h"

namespace morvish::fake {

namespace {

// Returned by rtlGetVersion when the entry passed in is not bound under that name. kEFail plays
// the same part for dwmIsCompositionEnabled.
constexpr std::int32_t kStatusUnsuccessful = static_cast<std::int32_t>(0xC0000001);
constexpr std::int32_t kEFail = static_cast<std::int32_t>(0x80004005);

// Widens an unsigned value so it can sit in a shellCall argument list beside handles and ints.
std::intptr_t asArg(std::uint32_t value) { return static_cast<std::intptr_t>(value); }

}  // namespace

// Stores the error for getLastError and returns false. formatMessageW and multiByteToWideChar
// return this value as an integer, so their caller sees 0.
bool FakePlatform::failWith(std::uint32_t error) {
    lastError = error;
    return false;
}

// True only when the entry was bound, and bound under exactly this name. An entry bound under
// another name fails the check.
bool FakePlatform::boundTo(ProcAddress entry, const std::string& name) const {
    const auto bound = boundSystemEntries.find(entry);
    return bound != boundSystemEntries.end() && bound->second == name;
}

std::uint32_t FakePlatform::getTickCount() {
    shellCall("GetTickCount", {});
    return tickCount;
}

void FakePlatform::getLocalTime(SystemTime& time) {
    shellCall("GetLocalTime", {});
    time = localTime;
}

bool FakePlatform::getClientRect(WindowHandle window, Rect& rect) {
    shellCall("GetClientRect", {window});
    const FakeWindow* w = find(window);
    if (w == nullptr) return failWith(win32::ERROR_INVALID_WINDOW_HANDLE);
    // A minimized window still succeeds, with an empty client area.
    if (w->iconic) {
        rect = {};
        return true;
    }
    // side is the border width: the distance from the left edge to the client origin, taken as the
    // same on the right and bottom. Example: left 100, right 420, bottom 300 and origin (104, 130)
    // give side 4 and a client area of 312 by 166. max keeps a width or height from going below 0.
    const std::int32_t side = w->clientOrigin.x - w->rect.left;
    rect = {0, 0, std::max(0, w->rect.right - w->clientOrigin.x - side),
            std::max(0, w->rect.bottom - w->clientOrigin.y - side)};
    return true;
}

bool FakePlatform::isIconic(WindowHandle window) {
    shellCall("IsIconic", {window});
    const FakeWindow* w = find(window);
    return w != nullptr && w->iconic;
}

std::uint32_t FakePlatform::getLastError() {
    shellCall("GetLastError", {});
    return lastError;
}

std::uint32_t FakePlatform::formatMessageW(std::uint32_t error, char16_t* buffer, std::uint32_t size) {
    shellCall("FormatMessageW", {asArg(error), asArg(size)});
    const auto message = systemMessages.find(error);
    if (message == systemMessages.end()) return failWith(win32::ERROR_MR_MID_NOT_FOUND);
    const std::u16string& text = message->second;
    // size must leave room for the terminating zero, so a 5-character message needs 6 or more. The
    // returned count leaves the zero out.
    if (buffer == nullptr || size <= text.size()) return failWith(win32::ERROR_INSUFFICIENT_BUFFER);
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = u'\0';
    return static_cast<std::uint32_t>(text.size());
}

int FakePlatform::multiByteToWideChar(const char* bytes, int byteCount, char16_t* buffer, int bufferCount) {
    shellCall("MultiByteToWideChar", {byteCount, bufferCount});
    // A byteCount of 0 is refused rather than converted to an empty result.
    if (bytes == nullptr || byteCount == 0 || bufferCount < 0) return failWith(win32::ERROR_INVALID_PARAMETER);
    // -1: up to the terminating zero, which is converted too.
    const std::size_t length =
        byteCount < 0 ? std::char_traits<char>::length(bytes) + 1 : static_cast<std::size_t>(byteCount);
    const std::u16string text = fromAnsi(std::string_view(bytes, length), ansiCodePage);
    // A bufferCount of 0 only asks for the length needed, and buffer is not touched. With -1 that
    // length includes the converted zero.
    if (bufferCount == 0) return static_cast<int>(text.size());
    if (buffer == nullptr || text.size() > static_cast<std::size_t>(bufferCount)) {
        return failWith(win32::ERROR_INSUFFICIENT_BUFFER);
    }
    // Only what was converted is copied, with no zero added after it.
    std::copy(text.begin(), text.end(), buffer);
    return static_cast<int>(text.size());
}

// --- entries of newer systems: the text of each record names the entry really called

std::int32_t FakePlatform::rtlGetVersion(ProcAddress entry, OsVersionInfo& info) {
    // The record's text is the name the entry was bound to, or "<unbound>". A test can then see
    // which entry was really called, even a wrong one.
    shellCall("RtlGetVersion", {}, boundSystemEntries.count(entry) ? boundSystemEntries.at(entry) : "<unbound>");
    if (!boundTo(entry, "RtlGetVersion")) return kStatusUnsuccessful;
    info = osVersion;
    return 0;
}

std::int32_t FakePlatform::dwmIsCompositionEnabled(ProcAddress entry, bool& enabled) {
    shellCall("DwmIsCompositionEnabled", {},
              boundSystemEntries.count(entry) ? boundSystemEntries.at(entry) : "<unbound>");
    if (!boundTo(entry, "DwmIsCompositionEnabled")) return kEFail;
    // enabled is written only on a non-negative result, so a failure leaves the caller's value as
    // it was.
    if (compositionResult >= 0) enabled = compositionEnabled;
    return compositionResult;
}

std::uint32_t FakePlatform::getDpiForSystem(ProcAddress entry) {
    shellCall("GetDpiForSystem", {}, boundSystemEntries.count(entry) ? boundSystemEntries.at(entry) : "<unbound>");
    // An unbound entry gives 0 and leaves lastError as it was.
    return boundTo(entry, "GetDpiForSystem") ? systemDpi : 0;
}

}  // namespace morvish::fake
