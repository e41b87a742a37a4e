#pragma once
// Board files: 11 lines of 19 whitespace-separated integers, 0 = empty, positive = tile type.
// Blank lines and lines starting with '#' are ignored.

#include "board_grid.h"

#include <string>
#include <utility>
#include <vector>

namespace practice {

constexpr int kMaxTileType = 9999;

struct BoardParse {
    bool ok = false;
    std::string error;  // what is wrong and on which line, when !ok
    Grid grid;
};

BoardParse parseBoardText(const std::string& text);

// The 19 numbers of one row, separated by single spaces.
std::string formatRow(const Grid& grid, int row);

// (type, count) for every type that occurs an odd number of times, by increasing type.
std::vector<std::pair<int, int>> oddTypeCounts(const Grid& grid);

// How many different types are on the board.
int distinctTypeCount(const Grid& grid);

}  // namespace practice
