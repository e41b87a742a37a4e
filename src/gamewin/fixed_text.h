// Texts that Windows hands back in fixed-size character fields.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace morvish {

// The field's bytes up to its first zero byte, and never more than `limit` of them.
inline std::string textOfField(const char* field, std::size_t limit) {
    return std::string(field, std::find(field, field + limit, '\0'));
}

}  // namespace morvish
