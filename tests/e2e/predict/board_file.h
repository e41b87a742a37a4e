// Reads a practice board file: 11 lines of 19 whitespace-separated type numbers (0 = empty),
// blank lines and lines starting with '#' ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace morvish::e2e {

struct BoardFile {
    bool ok = false;
    std::string error;                  // what is wrong, when !ok
    std::vector<std::int32_t> typeIds;  // 209 values in row-major order, when ok
};

BoardFile parseBoardFile(const std::string& text);

}  // namespace morvish::e2e
