// Texts shown to the user are written in UTF-8 in the source and handed to the
// wide-character calls as UTF-16, so that they read right whatever the
// system's ANSI code page is.
#pragma once

#include <string>
#include <string_view>

namespace morvish {

// Malformed input becomes U+FFFD for each offending byte.
std::u16string toUtf16(std::string_view utf8);

// Unpaired surrogates become U+FFFD.
std::string toUtf8(std::u16string_view utf16);

}  // namespace morvish
