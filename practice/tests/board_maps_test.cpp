/*
 * Checks the built-in board maps: their cells are on the board, none repeats, their count is even,
 * and some cells stay empty. A random deal on each map must fill exactly the map's cells with
 * paired types, for several seeds and type counts.
 */
#include "board_maps.h"

#include "board_text.h"
#include "random_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace practice {
namespace {

// Counts from 0 in row order; with 19 columns, {2, 1} gives 1 and {1, 2} gives 19.
int cellIndex(CellPos cell) { return (cell.row - 1) * kColumns + (cell.column - 1); }

TEST(BoardMaps, EachHasDistinctCellsOnTheBoardAnEvenCountAndSomeHoles) {
    ASSERT_GE(boardMaps().size(), 3u);
    for (const BoardMap& map : boardMaps()) {
        std::set<int> seen;
        for (CellPos cell : map.cells) {
            EXPECT_TRUE(isOnBoard(cell)) << map.name;
            EXPECT_TRUE(seen.insert(cellIndex(cell)).second) << map.name << " repeats a cell";
        }
        EXPECT_EQ(map.cells.size() % 2, 0u) << map.name;
        // Fewer than kCellCount - 1 cells means at least two cells stay holes.
        EXPECT_LT(map.cells.size(), static_cast<std::size_t>(kCellCount) - 1) << map.name << " has no holes";
        // Lookup by name gives the address of the same entry in boardMaps().
        EXPECT_EQ(findBoardMap(map.name), &map);
    }
    EXPECT_EQ(findBoardMap("nothing"), nullptr);
}

// Dealt on a map, every cell of the map gets a tile, every hole stays empty, and each type comes
// in pairs, for a few seeds and type counts.
TEST(BoardMaps, ARandomDealFillsExactlyTheMapsCellsInPairs) {
    for (const BoardMap& map : boardMaps()) {
        // The seeds include one above the largest 32-bit signed int; the type counts run from a
        // few to more than the pairs on the board.
        for (const LayoutRequest& base : {LayoutRequest{1, 24}, LayoutRequest{77, 5}, LayoutRequest{4000000000u, 104}}) {
            LayoutRequest request = base;
            // The deal takes its tile count and cells from the map, not from the base request.
            request.tiles = static_cast<int>(map.cells.size());
            request.cells = map.cells;
            const Grid grid = makeRandomLayout(request);

            std::set<int> mapCells;
            for (CellPos cell : map.cells) mapCells.insert(cellIndex(cell));
            std::map<int, int> counts;
            for (int row = 1; row <= kRows; ++row) {
                for (int column = 1; column <= kColumns; ++column) {
                    const CellPos cell{column, row};
                    const bool inMap = mapCells.count(cellIndex(cell)) != 0;
                    EXPECT_EQ(!grid.isEmpty(cell), inMap) << map.name << " cell " << column << "," << row;
                    if (!grid.isEmpty(cell)) ++counts[grid.at(cell)];
                }
            }
            EXPECT_TRUE(oddTypeCounts(grid).empty()) << map.name;
            // Each pair has one type, so the distinct types are at most the pairs. For example,
            // 104 types over fewer pairs gives one type per pair.
            EXPECT_EQ(static_cast<int>(counts.size()), std::min(request.types, request.tiles / 2)) << map.name;
        }
    }
}

}  // namespace
}  // namespace practice
