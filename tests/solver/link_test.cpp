#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <vector>

#include "solver/board.h"
#include "solver/link_test.h"

namespace morvish {
namespace {

std::vector<CellPos> rowSpan(std::int32_t row, std::int32_t fromColumn, std::int32_t toColumn) {
    std::vector<CellPos> cells;
    for (std::int32_t column = fromColumn; column <= toColumn; ++column) cells.push_back({column, row});
    return cells;
}

std::vector<CellPos> columnSpan(std::int32_t column, std::int32_t fromRow, std::int32_t toRow) {
    std::vector<CellPos> cells;
    for (std::int32_t row = fromRow; row <= toRow; ++row) cells.push_back({column, row});
    return cells;
}

std::vector<CellPos> join(std::vector<std::vector<CellPos>> parts) {
    std::vector<CellPos> cells;
    for (const auto& part : parts) cells.insert(cells.end(), part.begin(), part.end());
    return cells;
}

// A board full of tiles except the given cells.
Board fullBoardExcept(const std::vector<CellPos>& empty) {
    Board board;
    for (std::int32_t index = 1; index <= kCellCount; ++index) board.cell(index).typeId = 1;
    for (const CellPos& position : empty) board.cell(position).typeId = 0;
    return board;
}

// --- the hand-made cases: the situations the rule is easy to get wrong in

struct LinkCase {
    const char* name;
    CellPos first;
    CellPos second;
    std::vector<CellPos> empty;  // every other cell holds a tile
    bool linked;
    // Which of the three tests succeeds, where the case is about one of them.
    std::optional<bool> straight = std::nullopt;
    std::optional<bool> oneCorner = std::nullopt;
    std::optional<bool> twoCorner = std::nullopt;
};

const std::vector<LinkCase>& linkCases() {
    static const std::vector<LinkCase> cases = {
        {"row neighbours", {4, 3}, {5, 3}, {}, true, true},
        {"open row", {2, 6}, {9, 6}, rowSpan(6, 3, 8), true, true},
        {"row blocked in the middle", {2, 6}, {9, 6}, join({rowSpan(6, 3, 5), rowSpan(6, 7, 8)}), false, false},
        {"corner at (second column, first row)", {2, 2}, {5, 4}, {{3, 2}, {4, 2}, {5, 2}, {5, 3}}, true, false,
         true},
        {"corner at (first column, second row)", {2, 2}, {5, 4}, {{2, 3}, {2, 4}, {3, 4}, {4, 4}}, true, false,
         true},
        {"both corners taken", {2, 2}, {5, 4}, {{3, 2}, {4, 2}, {5, 3}, {2, 3}, {3, 4}, {4, 4}}, false, false,
         false},
        {"diagonal, upper-right gap", {6, 5}, {7, 6}, {{7, 5}}, true, false, true},
        {"diagonal, lower-left gap", {6, 5}, {7, 6}, {{6, 6}}, true, false, true},
        {"diagonal, shut in", {6, 5}, {7, 6}, {}, false, false, false},
        {"detour through the row below", {3, 5}, {7, 5}, rowSpan(6, 3, 7), true, false, false, true},
        {"no path above the top row", {3, 1}, {7, 1}, join({rowSpan(1, 1, 2), {{4, 1}, {6, 1}}, rowSpan(1, 8, 19)}),
         false},
        {"left column through column 2", {1, 1}, {1, 11}, columnSpan(2, 1, 11), true, false, false, true},
        {"no path left of column 1", {1, 1}, {1, 11}, join({columnSpan(2, 1, 5), columnSpan(2, 7, 11)}), false},
    };
    return cases;
}

TEST(LinkTest, HandMadeCases) {
    for (const LinkCase& c : linkCases()) {
        SCOPED_TRACE(c.name);
        const Board board = fullBoardExcept(c.empty);
        EXPECT_EQ(canLink(board, c.first, c.second), c.linked);
        EXPECT_EQ(canLink(board, c.second, c.first), c.linked) << "swapped";
        if (c.straight) {
            EXPECT_EQ(straightLink(board, c.first, c.second), *c.straight) << "straightLink";
        }
        if (c.oneCorner) {
            EXPECT_EQ(oneCornerLink(board, c.first, c.second), *c.oneCorner) << "oneCornerLink";
        }
        if (c.twoCorner) {
            EXPECT_EQ(twoCornerLink(board, c.first, c.second), *c.twoCorner) << "twoCornerLink";
        }
    }
}

// A hidden cell (something covers the board there) is no way through: every
// hand-made case answers the same with the cells in the way hidden instead of tiles.
TEST(LinkTest, HiddenCellsAreInTheWayLikeTiles) {
    for (const LinkCase& c : linkCases()) {
        SCOPED_TRACE(c.name);
        Board board = fullBoardExcept(c.empty);
        for (std::int32_t index = 1; index <= kCellCount; ++index) {
            if (board.cell(index).typeId != 0) board.cell(index).typeId = kHiddenCell;
        }
        board.cell(c.first).typeId = 1;
        board.cell(c.second).typeId = 1;
        EXPECT_EQ(canLink(board, c.first, c.second), c.linked);
        EXPECT_EQ(canLink(board, c.second, c.first), c.linked) << "swapped";
    }
}

// twoCornerLink hands empty turning points to oneCornerLink; one in the first
// cell's row or column is no corner, however clear the way to it.
TEST(LinkTest, OneCornerNeedsCellsInDifferentRowsAndColumns) {
    const Board board = fullBoardExcept(join({rowSpan(2, 3, 19), columnSpan(2, 3, 11)}));
    EXPECT_FALSE(oneCornerLink(board, {2, 2}, {7, 2}));
    EXPECT_FALSE(oneCornerLink(board, {2, 2}, {2, 9}));
    EXPECT_TRUE(oneCornerLink(board, {2, 2}, {3, 3})) << "(3, 2) is a clear corner";
}

// --- the property: canLink agrees with an independent path search

// The fewest straight segments (1 to 3) of a path from `from` to `to` whose
// cells, apart from the two ends, are empty and inside the board; 0 when there
// is none. Segments grow breadth-first: every cell reached with k segments
// sends rays in all four directions to find the cells reached with k + 1.
int fewestSegments(const Board& board, CellPos from, CellPos to) {
    static constexpr std::array<std::array<int, 2>, 4> kDirections{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    auto inside = [&](int column, int row) {
        return column >= 1 && column <= board.columns() && row >= 1 && row <= board.rows();
    };
    std::vector<CellPos> frontier{from};
    for (int segments = 1; segments <= 3; ++segments) {
        std::vector<bool> reached(kCellCount + 1, false);
        std::vector<CellPos> next;
        for (const CellPos start : frontier) {
            for (const auto& direction : kDirections) {
                int column = start.column + direction[0];
                int row = start.row + direction[1];
                for (; inside(column, row); column += direction[0], row += direction[1]) {
                    if (column == to.column && row == to.row) return segments;
                    if (board.cell(CellPos{column, row}).typeId != 0) break;
                    if (!reached[flatIndex(column, row)]) {
                        reached[flatIndex(column, row)] = true;
                        next.push_back({column, row});
                    }
                }
            }
        }
        frontier = std::move(next);
    }
    return 0;
}

TEST(LinkTest, AgreesWithPathSearchOnRandomBoards) {
    std::mt19937 random(20240611);
    const double densities[] = {0.0, 0.15, 0.3, 0.45, 0.6, 0.75, 0.9, 1.0};
    constexpr int kBoardsPerDensity = 500;
    constexpr int kPairsPerBoard = 12;
    std::uniform_int_distribution<std::int32_t> anyColumn(1, kColumns);
    std::uniform_int_distribution<std::int32_t> anyRow(1, kRows);
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    int found[4] = {};  // by fewest segments: 0 = no path
    for (const double density : densities) {
        for (int boardNumber = 0; boardNumber < kBoardsPerDensity; ++boardNumber) {
            Board board;
            for (std::int32_t index = 1; index <= kCellCount; ++index) {
                board.cell(index).typeId = unit(random) < density ? 1 : 0;
            }
            for (int pair = 0; pair < kPairsPerBoard; ++pair) {
                const CellPos first{anyColumn(random), anyRow(random)};
                CellPos second{anyColumn(random), anyRow(random)};
                if (flatIndex(first) == flatIndex(second)) continue;
                // The link test is only asked about two tiles.
                board.cell(first).typeId = 1;
                board.cell(second).typeId = 1;

                const int segments = fewestSegments(board, first, second);
                ++found[segments];
                const bool linked = canLink(board, first, second);
                const auto where = [&] {
                    return testing::Message() << "density " << density << ", board " << boardNumber << ", ("
                                              << first.column << ", " << first.row << ") - (" << second.column
                                              << ", " << second.row << ")";
                };
                ASSERT_EQ(linked, segments != 0) << where();
                ASSERT_EQ(canLink(board, second, first), linked) << "swapped, " << where();
                // Each test answers for its own number of turns.
                ASSERT_EQ(straightLink(board, first, second), segments == 1) << where();
                ASSERT_EQ(oneCornerLink(board, first, second), segments == 2) << where();
                if (segments == 3) {
                    ASSERT_TRUE(twoCornerLink(board, first, second)) << where();
                }
            }
        }
    }
    // The boards must exercise every outcome, or the agreement means little.
    for (int segments = 0; segments <= 3; ++segments) {
        EXPECT_GT(found[segments], 1000) << segments << " segments";
    }
}

}  // namespace
}  // namespace morvish
