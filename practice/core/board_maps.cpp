/*
 * Builds the built-in board maps from text pictures. cellsOf turns each picture into its filled
 * cells in row-major order, and boardMaps keeps the four resulting maps. findBoardMap searches
 * them by name, and boardMapNames lists them.
 */
#include "board_maps.h"

namespace practice {
namespace {

using Picture = const char* [kRows];

// '#' is a cell to fill, '.' a hole; one string per row, one character per column.
std::vector<CellPos> cellsOf(const Picture& picture) {
    std::vector<CellPos> cells;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            // Each row string must have at least kColumns characters; only the first 19 are read.
            if (picture[row - 1][column - 1] == '#') cells.push_back({column, row});
        }
    }
    return cells;
}

// Yields 136 cells: 76 in the full outer rows, 28 in the two-wide sides of rows 3 to 9, and 32 in
// the inner ring.
const Picture kFrame = {
    "###################",
    "###################",
    "##...............##",
    "##.#############.##",
    "##.#...........#.##",
    "##.#...........#.##",
    "##.#...........#.##",
    "##.#############.##",
    "##...............##",
    "###################",
    "###################",
};

// The centre is a hole so that the diamond has an even number of cells.
const Picture kDiamond = {
    ".........#.........",
    "........###........",
    "......#######......",
    "....###########....",
    "..###############..",
    "#########.#########",
    "..###############..",
    "....###########....",
    "......#######......",
    "........###........",
    ".........#.........",
};

// Ten filled columns of ten cells each, 100 in all.
const Picture kColumnsPicture = {
    "#.#.#.#.#.#.#.#.#.#",
    "#.#.#.#.#.#.#.#.#.#",
    "#.#.#.#.#.#.#.#.#.#",
    "#.#.#.#.#.#.#.#.#.#",
    "#.#.#.#.#.#.#.#.#.#",
    "...................",
    "#.#.#.#.#.#.#.#.#.#",
    "#.#.#.#.#.#.#.#.#.#",
    "#.#.#.#.#.#.#.#.#.#",
    "#.#.#.#.#.#.#.#.#.#",
    "#.#.#.#.#.#.#.#.#.#",
};

// Four 7 by 4 blocks, 112 cells.
const Picture kIslands = {
    "...................",
    ".#######...#######.",
    ".#######...#######.",
    ".#######...#######.",
    ".#######...#######.",
    "...................",
    ".#######...#######.",
    ".#######...#######.",
    ".#######...#######.",
    ".#######...#######.",
    "...................",
};

}  // namespace

const std::vector<BoardMap>& boardMaps() {
    // Built on the first call only. The vector lives until the program ends, so pointers returned
    // by findBoardMap stay valid.
    static const std::vector<BoardMap> maps = {
        {"frame", "two nested rings with a ring of holes between them", cellsOf(kFrame)},
        {"diamond", "a diamond with a hole in its centre", cellsOf(kDiamond)},
        {"columns", "ten columns with empty columns between them, broken at row 6", cellsOf(kColumnsPicture)},
        {"islands", "four blocks of 7 x 4 with empty lanes around them", cellsOf(kIslands)},
    };
    return maps;
}

const BoardMap* findBoardMap(const std::string& name) {
    for (const BoardMap& map : boardMaps()) {
        // The match is exact and case-sensitive, and the first map of that name wins.
        if (map.name == name) return &map;
    }
    return nullptr;
}

std::string boardMapNames() {
    std::string names;
    // Joins the names in list order with a comma and space between them.
    for (const BoardMap& map : boardMaps()) names += (names.empty() ? "" : ", ") + map.name;
    return names;
}

}  // namespace practice
