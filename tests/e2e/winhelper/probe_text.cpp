/*
 * Text and clock helpers for the probe: UTF-16/UTF-8 conversion by the two-call size-then-fill
 * pattern, JSON string escaping over the UTF-8 bytes, raw writes to stdout, whole-string number
 * parsing, and the system clock as Unix milliseconds.
 */
#include "probe_text.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

std::string toUtf8(const std::wstring& text) {
    // Empty input returns early, because a zero length makes the conversion call fail rather than
    // report 0 bytes.
    if (text.empty()) return {};
    // The explicit length keeps the terminating zero out of both the count and the result.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

std::wstring fromUtf8(const std::string& text) {
    if (text.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

std::string jsonString(const std::wstring& text) {
    std::string out = "\"";
    for (const char ch : toUtf8(text)) {
        // Tested through the unsigned byte because char may be signed: UTF-8 bytes of 0x80 and up
        // would otherwise look negative and be escaped as control characters.
        const auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                    out += escaped;
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

void writeOut(const std::string& bytes) {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

bool parseNumber(const std::wstring& text, long long& value) {
    if (text.empty()) return false;
    wchar_t* end = nullptr;
    // Base 0 lets wcstoll choose the base from the prefix; the text counts as a number only if
    // every character was consumed, so "12px" gives false.
    value = std::wcstoll(text.c_str(), &end, 0);
    return end != nullptr && *end == L'\0';
}

std::int64_t unixMilliseconds() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER ticks;
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    constexpr std::uint64_t kUnixEpochIn100ns = 116444736000000000ULL;
    // FILETIME counts 100 ns ticks from its own epoch; removing the offset to the Unix epoch and
    // dividing by 10000 gives milliseconds.
    return static_cast<std::int64_t>((ticks.QuadPart - kUnixEpochIn100ns) / 10000);
}
