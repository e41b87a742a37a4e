/*
 * Tests the tile link search against three kinds of evidence: named cases on an otherwise full
 * board, small walled boards with the exact path expected, and a brute-force search over every
 * pair of turning points on random boards. Both canConnect and findLinkPath are asked every
 * question in both directions, so they must agree with each other and be symmetric. Any path
 * returned is checked by pathFault for empty, adjacent, on-board cells and at most kMaxSegments
 * straight segments. The cases also show that no path may run outside the board.
 */
#include "link_search.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace practice {
namespace {

// Builds a board from 11 strings of 19 characters: '.' empty, anything else a tile.
Grid gridFrom(const std::vector<std::string>& rows) {
    // Every tile becomes type 1, because the link search only tells empty cells from full ones.
    Grid grid;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            grid.set({column, row}, rows[row - 1][column - 1] == '.' ? 0 : 1);
        }
    }
    return grid;
}

// Every cell holds a tile, so a LinkCase lists only the cells it opens up.
Grid fullGrid() {
    Grid grid;
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column) grid.set({column, row}, 1);
    return grid;
}

void clearCells(Grid& grid, const std::vector<CellPos>& cells) {
    for (CellPos p : cells) grid.set(p, 0);
}

struct LinkCase {
    const char* name;
    CellPos a;
    CellPos b;
    std::vector<CellPos> emptyCells;  // on an otherwise full board
    bool linked;
};

class LinkCases : public ::testing::TestWithParam<LinkCase> {};

// Both functions are checked with the ends in both orders, so a path found one way must also be
// found the other way.
TEST_P(LinkCases, MatchesTheGameRule) {
    const LinkCase& c = GetParam();
    Grid grid = fullGrid();
    clearCells(grid, c.emptyCells);
    EXPECT_EQ(canConnect(grid, c.a, c.b), c.linked) << c.name;
    EXPECT_EQ(canConnect(grid, c.b, c.a), c.linked) << c.name << " (swapped)";
    EXPECT_EQ(findLinkPath(grid, c.a, c.b).has_value(), c.linked) << c.name;
    EXPECT_EQ(findLinkPath(grid, c.b, c.a).has_value(), c.linked) << c.name << " (swapped)";
}

// Both ends are included, so rowSpan(6, 3, 8) gives the six cells (3, 6) to (8, 6).
std::vector<CellPos> rowSpan(int row, int from, int to) {
    std::vector<CellPos> cells;
    for (int column = from; column <= to; ++column) cells.push_back({column, row});
    return cells;
}

std::vector<CellPos> columnSpan(int column, int from, int to) {
    std::vector<CellPos> cells;
    for (int row = from; row <= to; ++row) cells.push_back({column, row});
    return cells;
}

// Takes a by value so it can append to a copy and return it.
std::vector<CellPos> joined(std::vector<CellPos> a, const std::vector<CellPos>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// For example, in "one turn at the first cell's row" the path goes right from (2, 2) along row 2
// to (5, 2), then down through (5, 3) to (5, 4). In "corner cell itself occupied" the four
// neighbours are open, but both one-turn corners (3, 1) and (1, 3) and the middle cell (2, 2) are
// still full, so no route of three segments exists.
INSTANTIATE_TEST_SUITE_P(
    Paths, LinkCases,
    ::testing::Values(
        LinkCase{"neighbours in a row", {4, 3}, {5, 3}, {}, true},
        LinkCase{"neighbours in a column", {4, 3}, {4, 4}, {}, true},
        LinkCase{"straight across a gap", {2, 6}, {9, 6}, rowSpan(6, 3, 8), true},
        LinkCase{"straight gap blocked", {2, 6}, {9, 6}, joined(rowSpan(6, 3, 5), rowSpan(6, 7, 8)), false},
        LinkCase{"one turn at the first cell's row", {2, 2}, {5, 4}, joined(rowSpan(2, 3, 5), {{5, 3}}), true},
        LinkCase{"one turn at the first cell's column", {2, 2}, {5, 4}, joined(columnSpan(2, 3, 4), rowSpan(4, 3, 4)), true},
        LinkCase{"diagonal neighbours, both corners full", {6, 5}, {7, 6}, {}, false},
        LinkCase{"diagonal neighbours, one corner empty", {6, 5}, {7, 6}, {{7, 5}}, true},
        LinkCase{"two turns around a blocker", {3, 5}, {7, 5}, rowSpan(6, 3, 7), true},
        LinkCase{"two turns need three segments, not four", {2, 2}, {6, 6},
                 // A staircase: right, down, right, down would be four segments.
                 joined(joined(rowSpan(2, 3, 4), columnSpan(4, 3, 4)), joined(rowSpan(4, 5, 6), {{6, 5}})), false},
        LinkCase{"no path above the top row", {3, 1}, {7, 1}, {}, false},
        LinkCase{"no path left of the first column", {1, 1}, {1, 11}, {}, false},
        LinkCase{"along the next column", {1, 1}, {1, 11}, columnSpan(2, 1, 11), true},
        LinkCase{"next column blocked once", {1, 1}, {1, 11}, joined(columnSpan(2, 1, 5), columnSpan(2, 7, 11)), false},
        LinkCase{"across the whole board by the bottom row", {1, 10}, {19, 10}, rowSpan(11, 1, 19), true},
        LinkCase{"corner cell itself occupied", {1, 1}, {3, 3}, {{2, 1}, {3, 2}, {1, 2}, {2, 3}}, false}),
    [](const ::testing::TestParamInfo<LinkCase>& info) {
        // gtest accepts only letters, digits and underscores in parameter names, so every other
        // character of the case name becomes '_'.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// The end cells are the two tiles themselves, so the search must not require them to be empty. The
// link here runs through (3, 2) whether (2, 2) holds a tile or not.
TEST(LinkSearch, IgnoresTheContentsOfTheTwoEndCells) {
    Grid grid = gridFrom({
        "...................",
        ".1.1...............",
        "...................",
        "...................",
        "...................",
        "...................",
        "...................",
        "...................",
        "...................",
        "...................",
        "...................",
    });
    EXPECT_TRUE(canConnect(grid, {2, 2}, {4, 2}));
    grid.set({2, 2}, 0);
    EXPECT_TRUE(canConnect(grid, {2, 2}, {4, 2}));
}

// What is wrong with `path` as a link of a and b, or nothing: its cells must be empty cells of
// the board, each next to the one before (a first, b last), turning at most twice.
std::string pathFault(const Grid& grid, CellPos a, CellPos b, const std::vector<CellPos>& path) {
    // The walk puts a first and b last, so each step and each turn can be checked, including the
    // first step out of a and the last step into b.
    std::vector<CellPos> walk{a};
    walk.insert(walk.end(), path.begin(), path.end());
    walk.push_back(b);
    int turns = 0;
    for (std::size_t i = 1; i < walk.size(); ++i) {
        const CellPos p = walk[i];
        // Only the inner cells must be on the board and empty; the loop starts at 1 and stops
        // short of the last entry, so a and b are never checked.
        if (i + 1 < walk.size() && (!isOnBoard(p) || !grid.isEmpty(p))) return "cell " + std::to_string(i) + " not empty";
        // Manhattan distance 1: the step moves by exactly one cell in one direction, with no
        // diagonal moves and no jumps.
        if (std::abs(p.column - walk[i - 1].column) + std::abs(p.row - walk[i - 1].row) != 1) {
            return "cell " + std::to_string(i) + " not next to the one before";
        }
        // A turn is a step whose direction differs from the previous step, e.g. (1, 0) followed by
        // (0, 1).
        if (i >= 2 && (p.column - walk[i - 1].column != walk[i - 1].column - walk[i - 2].column ||
                       p.row - walk[i - 1].row != walk[i - 1].row - walk[i - 2].row)) {
            ++turns;
        }
    }
    // Segments are turns plus one, so two turns give three segments; an empty string means the
    // path is acceptable.
    return turns + 1 > kMaxSegments ? std::to_string(turns + 1) + " segments" : "";
}

struct PathCase {
    const char* name;
    CellPos a;
    CellPos b;
    std::vector<std::string> rows;  // the board
    std::optional<std::vector<CellPos>> path;
};

TEST(LinkSearch, FindsThePathItsTilesAreLinkedBy) {
    // Rows shorter than the board are padded with '#' below, so each case is a small walled pocket
    // in the top-left corner. The expected path lists only the cells between the ends. In "two
    // corners" the path goes down from (2, 2) to (2, 4), right to (4, 4) and up to (4, 3): three
    // segments.
    const PathCase cases[] = {
        {"neighbours: nothing between", {2, 2}, {3, 2}, {"...................", ".11................"}, std::vector<CellPos>{}},
        {"straight", {2, 2}, {6, 2}, {"#########", "#1...1###", "#########"}, std::vector<CellPos>{{3, 2}, {4, 2}, {5, 2}}},
        {"one corner", {2, 2}, {4, 4}, {"#####", "#1..#", "###.#", "###1#", "#####"},
         std::vector<CellPos>{{3, 2}, {4, 2}, {4, 3}}},
        {"two corners", {2, 2}, {4, 2}, {"#####", "#1#1#", "#.#.#", "#...#", "#####"},
         std::vector<CellPos>{{2, 3}, {2, 4}, {3, 4}, {4, 4}, {4, 3}}},
        {"none: the only way turns four times", {2, 2}, {5, 2}, {"######", "#1##1#", "#.##.#", "#..#.#", "##...#", "######"},
         std::nullopt},
    };
    for (const PathCase& c : cases) {
        std::vector<std::string> rows = c.rows;
        // Added rows start empty and are then filled with '#' like the rest, so the rest of the
        // board is all tiles.
        rows.resize(kRows);
        for (std::string& row : rows) row.resize(kColumns, '#');
        const Grid grid = gridFrom(rows);
        // The comparison is of optionals, so it checks both that a path exists and that it is the
        // exact one, or nullopt when no link exists.
        EXPECT_EQ(findLinkPath(grid, c.a, c.b), c.path) << c.name;
    }
}

// An independent count of the rule: try every pair of turning points, each collinear with
// the neighbouring point, and check every stretch between them is empty.
// A point and itself count as a clear stretch of length zero.
bool stretchClear(const Grid& grid, CellPos from, CellPos to) {
    // Points that share neither a row nor a column have no straight stretch between them.
    if (from.column != to.column && from.row != to.row) return false;
    // dc and dr are the signs of the column and row differences, giving a step of -1, 0 or 1 on
    // each axis.
    const int dc = (to.column > from.column) - (to.column < from.column);
    const int dr = (to.row > from.row) - (to.row < from.row);
    // Only the cells strictly between from and to are checked. When from equals to, the loop does
    // not run, which gives the zero-length stretch.
    for (CellPos p{from.column + dc, from.row + dr}; p != to; p = {p.column + dc, p.row + dr}) {
        if (!grid.isEmpty(p)) return false;
    }
    return true;
}

// Tries every on-board turning point t1 and t2 for a route a, t1, t2, b of three straight
// stretches. Because a point may be the same as its neighbour, this also covers routes with one
// turn or none. Searching only on-board cells matches the rule that a path stays inside the board.
bool bruteForceLinked(const Grid& grid, CellPos a, CellPos b) {
    // A turning point must be empty unless it is one of the ends, which covers the case where t1
    // is a or t2 is b.
    auto usableTurn = [&](CellPos p) { return p == a || p == b || grid.isEmpty(p); };
    for (int r1 = 1; r1 <= kRows; ++r1) {
        for (int c1 = 1; c1 <= kColumns; ++c1) {
            const CellPos t1{c1, r1};
            if (!usableTurn(t1) || !stretchClear(grid, a, t1)) continue;
            for (int r2 = 1; r2 <= kRows; ++r2) {
                for (int c2 = 1; c2 <= kColumns; ++c2) {
                    const CellPos t2{c2, r2};
                    if (!usableTurn(t2)) continue;
                    if (stretchClear(grid, t1, t2) && stretchClear(grid, t2, b)) return true;
                }
            }
        }
    }
    return false;
}

TEST(LinkSearch, AgreesWithExhaustiveTurnSearchOnRandomBoards) {
    // A fixed seed makes each run build the same boards, so a failure can be replayed.
    std::mt19937 rng(20240601);
    int linked = 0;
    int unlinked = 0;
    for (int board = 0; board < 60; ++board) {
        // The fill percentage cycles through 20, 30, up to 80 percent over the boards, to mix open
        // boards with crowded ones.
        const int fillPercent = 20 + board % 7 * 10;
        Grid grid;
        for (int row = 1; row <= kRows; ++row)
            for (int column = 1; column <= kColumns; ++column)
                grid.set({column, row}, static_cast<int>(rng() % 100) < fillPercent ? 1 : 0);
        for (int pair = 0; pair < 15; ++pair) {
            const CellPos a{static_cast<int>(rng() % kColumns) + 1, static_cast<int>(rng() % kRows) + 1};
            const CellPos b{static_cast<int>(rng() % kColumns) + 1, static_cast<int>(rng() % kRows) + 1};
            // A cell paired with itself is skipped, since it is not a pair of tiles.
            if (a == b) continue;
            // Both ends are made tiles. They stay set for the later pairs on the same board, which
            // only changes those boards.
            grid.set(a, 1);
            grid.set(b, 1);
            const bool expected = bruteForceLinked(grid, a, b);
            ASSERT_EQ(canConnect(grid, a, b), expected)
                << "board " << board << " a=(" << a.column << "," << a.row << ") b=(" << b.column << "," << b.row << ")";
            const std::optional<std::vector<CellPos>> path = findLinkPath(grid, a, b);
            ASSERT_EQ(path.has_value(), expected) << "board " << board;
            if (path) {
                ASSERT_EQ(pathFault(grid, a, b, *path), "") << "board " << board;
            }
            // Counts each answer, so the check below can show that both were tested.
            ++(expected ? linked : unlinked);
        }
    }
    // The random boards must exercise both answers for the comparison to mean anything.
    EXPECT_GT(linked, 100);
    EXPECT_GT(unlinked, 100);
}

}  // namespace
}  // namespace practice
