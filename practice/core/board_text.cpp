/*
 * Reads and writes the text form of a board, and counts the tile types on a grid. parseBoardText
 * walks the text line by line, skips blank and comment lines, and fills a Grid one row at a time,
 * with columns and rows counted from 1. It stops at the first problem with a message naming the
 * file line. formatRow writes one row back in the same number format, and the two counting helpers
 * look only at non-zero cells.
 */
#include "board_text.h"

#include <cctype>
#include <map>
#include <set>
#include <sstream>

namespace practice {
namespace {

// True for an all-blank line, or one whose first non-space character is '#'; a '#' after a number
// does not count, so "1 # x" is parsed and then fails on "#".
bool isIgnored(const std::string& line) {
    for (char c : line) {
        if (c == '#') return true;
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// A plain decimal number of at most 9 digits; no sign, no other characters.
bool parseCount(const std::string& word, int& value) {
    // Nine digits keep the value below 10^9, so it always fits in an int without overflow.
    if (word.empty() || word.size() > 9) return false;
    value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

std::string lineError(int lineNumber, const std::string& what) {
    return "line " + std::to_string(lineNumber) + ": " + what;
}

}  // namespace

BoardParse parseBoardText(const std::string& text) {
    BoardParse result;
    std::istringstream lines(text);
    std::string line;
    // lineNumber counts every line of the file for messages, while row counts only board rows, so
    // a comment above the board does not shift row numbers.
    int lineNumber = 0;
    int row = 0;

    while (std::getline(lines, line)) {
        ++lineNumber;
        if (isIgnored(line)) continue;
        // Checked before the line is read, so the first extra row is the one reported.
        if (++row > kRows) {
            result.error = lineError(lineNumber, "more than " + std::to_string(kRows) + " board rows");
            return result;
        }
        std::istringstream words(line);
        std::string word;
        int column = 0;
        while (words >> word) {
            int type = 0;
            // The type is checked before the column count, so a bad word after the 19th number is
            // still reported as a bad type.
            if (!parseCount(word, type) || type > kMaxTileType) {
                result.error = lineError(lineNumber, "\"" + word + "\" is not a tile type (0 to " +
                                                         std::to_string(kMaxTileType) + ")");
                return result;
            }
            // The 20th number takes column to kColumns + 1 and stops the row unwritten, which the
            // check below reports as "more".
            if (++column > kColumns) break;
            result.grid.set({column, row}, type);
        }
        // For example, a row of 18 numbers gives "expected 19 numbers, found 18".
        if (column != kColumns) {
            result.error = lineError(lineNumber, "expected " + std::to_string(kColumns) + " numbers, found " +
                                                     (column > kColumns ? "more" : std::to_string(column)));
            return result;
        }
    }

    // No line number is given here, because the problem is the whole file, for example 10 rows
    // where 11 are needed.
    if (row != kRows) {
        result.error = "expected " + std::to_string(kRows) + " board rows, found " + std::to_string(row);
        return result;
    }
    // Set only after every check has passed; on an error, grid keeps whatever rows were filled
    // before it.
    result.ok = true;
    return result;
}

// Uses the same format parseBoardText reads, with no trailing space.
std::string formatRow(const Grid& grid, int row) {
    std::string text;
    for (int column = 1; column <= kColumns; ++column) {
        if (column > 1) text += ' ';
        text += std::to_string(grid.at({column, row}));
    }
    return text;
}

// Empty cells are skipped, and std::map returns the types in increasing order.
std::vector<std::pair<int, int>> oddTypeCounts(const Grid& grid) {
    std::map<int, int> counts;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const int type = grid.at({column, row});
            if (type != 0) ++counts[type];
        }
    }
    std::vector<std::pair<int, int>> odd;
    for (const auto& entry : counts) {
        if (entry.second % 2 != 0) odd.push_back(entry);
    }
    return odd;
}

int distinctTypeCount(const Grid& grid) {
    std::set<int> types;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const int type = grid.at({column, row});
            if (type != 0) types.insert(type);
        }
    }
    return static_cast<int>(types.size());
}

}  // namespace practice
