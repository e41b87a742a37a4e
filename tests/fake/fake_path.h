// Paths of the fake's file system compared as Windows compares them: letters
// in either case, '/' for '\', and a folder with or without its final '\'.
#pragma once

#include <string>
#include <string_view>

namespace morvish::fake {

// The form two names of the same path share.
inline std::u16string pathKey(std::u16string_view path) {
    std::u16string key;
    for (char16_t c : path) {
        if (c == u'/') c = u'\\';
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        key.push_back(c);
    }
    if (!key.empty() && key.back() == u'\\') key.pop_back();
    return key;
}

struct PathLess {
    bool operator()(std::u16string_view a, std::u16string_view b) const { return pathKey(a) < pathKey(b); }
    using is_transparent = void;
};

// The folder that holds `path`: u"C:\\Temp\\a.txt" -> u"c:\\temp"; a drive's root has none (empty).
inline std::u16string parentKey(std::u16string_view path) {
    const std::u16string key = pathKey(path);
    const std::size_t slash = key.rfind(u'\\');
    return slash == std::u16string::npos ? std::u16string() : key.substr(0, slash);
}

// Whether `path` lies somewhere below `folder`.
inline bool isBelow(std::u16string_view path, std::u16string_view folder) {
    const std::u16string inner = pathKey(path);
    const std::u16string outer = pathKey(folder) + u'\\';
    return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0;
}

}  // namespace morvish::fake
