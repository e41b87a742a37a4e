/*
 * Turns a practice board's text into row-major type numbers or an error message. Blank and '#'
 * lines drop out, each kept line must hold exactly kColumns numbers, and there must be exactly
 * kRows kept lines. The first fault stops the parse with ok still false.
 */
#include "predict/board_file.h"

#include <sstream>

#include "solver/board.h"

namespace morvish::e2e {

namespace {

bool isSkipped(const std::string& line) {
    const auto first = line.find_first_not_of(" \t\r");
    return first == std::string::npos || line[first] == '#';
}

}  // namespace

BoardFile parseBoardFile(const std::string& text) {
    BoardFile result;
    std::istringstream lines(text);
    std::string line;
    std::int32_t row = 0;
    while (std::getline(lines, line)) {
        if (isSkipped(line)) continue;
        // The row counter advances before the check, so the first kept line beyond kRows fails
        // before its numbers are read.
        if (++row > kRows) {
            result.error = "more than " + std::to_string(kRows) + " rows";
            return result;
        }
        std::istringstream numbers(line);
        std::int32_t columns = 0;
        long long value = 0;
        // Values are read as long long so that negatives and numbers above the int32 range are
        // rejected rather than wrapped.
        while (numbers >> value) {
            if (value < 0 || value > 0x7fffffff) {
                result.error = "row " + std::to_string(row) + ": type out of range";
                return result;
            }
            result.typeIds.push_back(static_cast<std::int32_t>(value));
            ++columns;
        }
        // A stream not at eof stopped on a token that is not a number, e.g. "3 x 5".
        if (!numbers.eof() || columns != kColumns) {
            result.error = "row " + std::to_string(row) + ": expected " + std::to_string(kColumns) + " numbers";
            return result;
        }
    }
    if (row != kRows) {
        result.error = "expected " + std::to_string(kRows) + " rows, found " + std::to_string(row);
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace morvish::e2e
