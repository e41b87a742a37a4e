/*
 * Converts between the game's UTF-8 strings and the UTF-16 the Windows API takes, and reads the
 * command line as UTF-8 arguments. Each conversion first asks the API for the length it needs,
 * then fills a string of exactly that size.
 */
#include "text_convert.h"

#include <windows.h>
#include <shellapi.h>

namespace practice {

std::wstring toWide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], length);
    return wide;
}

std::string toUtf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &utf8[0], length, nullptr, nullptr);
    return utf8;
}

std::vector<std::string> commandLineArguments() {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    if (!words) return args;
    // Index 0 is the program's name, so it is skipped; the array from CommandLineToArgvW is then
    // freed with LocalFree.
    for (int i = 1; i < count; ++i) args.push_back(toUtf8(words[i]));
    LocalFree(words);
    return args;
}

}  // namespace practice
