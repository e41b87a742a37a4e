// Texts that Windows hands back in fixed-size character fields.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace morvish {

// Window texts (titles, class names) are read into 256 spaces and a zero, asking
// for at most 255 characters, so the platform writes at most 254 and its own
// terminating zero; both finders read them so.
inline constexpr int kWindowTextRequest = 255;
inline constexpr std::size_t kWindowTextLimit = 254;
inline constexpr std::size_t kWindowTextBufferSize = 257;

// The field's bytes up to its first zero byte, and never more than `limit` of them.
inline std::string textOfField(const char* field, std::size_t limit) {
    return std::string(field, std::find(field, field + limit, '\0'));
}

}  // namespace morvish
