// version_probe FILE...   (run under Wine by the package test; prints UTF-8)
//
// One JSON object a line per file, read the way Explorer's Properties > Details
// reads it: GetFileVersionInfoW, then VerQueryValueW for the fixed part, the
// first translation and the strings of that translation. Exit 1 when a file has
// no version resource, 2 on bad arguments.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The first conversion passes no buffer to learn the UTF-8 size, and the second fills a string of
// exactly that size. Lengths are given explicitly so no terminator is counted, and empty input
// returns before any call with a length of 0.
std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string dotted(DWORD high, DWORD low) {
    return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." + std::to_string(HIWORD(low)) +
           "." + std::to_string(LOWORD(low));
}

// The version block of the file, or nothing.
std::vector<BYTE> versionBlock(const std::wstring& file) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    // A size of 0 means the file has no version resource or could not be read, and it leads to the
    // error line in wmain.
    if (size == 0) return {};
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, block.data())) return {};
    return block;
}

bool describe(const std::wstring& file, std::string& json) {
    std::vector<BYTE> block = versionBlock(file);
    if (block.empty()) return false;

    void* value = nullptr;
    UINT length = 0;
    // The root path yields the fixed block; checking its length first keeps the field reads inside
    // what VerQueryValueW returned.
    if (!VerQueryValueW(block.data(), L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) return false;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    json = "{\"file\":" + jsonString(utf8(file)) +
           ",\"fixedFileVersion\":" + jsonString(dotted(fixed->dwFileVersionMS, fixed->dwFileVersionLS)) +
           ",\"fixedProductVersion\":" + jsonString(dotted(fixed->dwProductVersionMS, fixed->dwProductVersionLS)) +
           ",\"fileType\":" + std::to_string(fixed->dwFileType);

    // Four bytes hold one language WORD and one code-page WORD, and only this first pair is used.
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length) || length < 4) return false;
    const auto* translation = static_cast<const WORD*>(value);
    wchar_t language[16];
    // For example, language 0x0409 with code page 0x04b0 gives "040904b0", the sub-block name the
    // string paths below use.
    swprintf(language, 16, L"%04x%04x", translation[0], translation[1]);
    json += ",\"translation\":" + jsonString(utf8(language));

    static const wchar_t* const names[] = {L"CompanyName",      L"FileDescription", L"FileVersion",
                                           L"InternalName",     L"LegalCopyright",  L"OriginalFilename",
                                           L"ProductName",      L"ProductVersion"};
    for (const wchar_t* name : names) {
        const std::wstring path = std::wstring(L"\\StringFileInfo\\") + language + L"\\" + name;
        // A string missing from the table is left out of the object rather than failing the file.
        if (!VerQueryValueW(block.data(), path.c_str(), &value, &length)) continue;
        const auto* text = static_cast<const wchar_t*>(value);
        // For string values the length is counted in characters. wcsnlen keeps the copy within
        // that count and drops the trailing zero.
        json += "," + jsonString(utf8(name)) + ":" + jsonString(utf8(std::wstring(text, wcsnlen(text, length))));
    }
    json += "}\n";
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fputs("usage: version_probe FILE...\n", stderr);
        return 2;
    }
    int result = 0;
    for (int i = 1; i < argc; ++i) {
        std::string json;
        // A file without a version block still gets one line, carrying an error field. The exit
        // code becomes 1, but the remaining files are still probed.
        if (!describe(argv[i], json)) {
            json = "{\"file\":" + jsonString(utf8(argv[i])) + ",\"error\":\"no version resource\"}\n";
            result = 1;
        }
        // fwrite writes the UTF-8 bytes as they are.
        std::fwrite(json.data(), 1, json.size(), stdout);
    }
    return result;
}
