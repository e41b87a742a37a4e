/*
 * Tests random layouts and the layout source: each request gives the tile count it asks for with
 * an even count of every type, the same seed gives the same layout and a nearby seed a different
 * one, seed 7 gives a fixed layout, and a source either steps through seeds or repeats one fixed
 * board.
 */
#include "random_layout.h"

#include "board_text.h"
#include "layout_source.h"

#include <gtest/gtest.h>

#include <map>

namespace practice {
namespace {

// Counts tiles by type; empty cells, type 0, are skipped.
std::map<int, int> typeCounts(const Grid& grid) {
    std::map<int, int> counts;
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column)
            if (int type = grid.at({column, row})) ++counts[type];
    return counts;
}

TEST(RandomLayout, PlacesTheRequestedTilesWithEvenCountsPerType) {
    // Requests are seed, types and tiles. {5, 30, 20} asks for more types than 20 tiles can pair,
    // so only 10 types appear, which is the min(types, tiles / 2) checked below.
    const LayoutRequest requests[] = {{7, 24, 176}, {1, 40, 208}, {99, 1, 2}, {3, 104, 208}, {5, 30, 20}};
    for (const LayoutRequest& request : requests) {
        const Grid grid = makeRandomLayout(request);
        EXPECT_EQ(grid.tileCount(), request.tiles);
        const auto counts = typeCounts(grid);
        EXPECT_EQ(static_cast<int>(counts.size()), std::min(request.types, request.tiles / 2));
        for (const auto& entry : counts) {
            EXPECT_GE(entry.first, 1);
            EXPECT_LE(entry.first, request.types);
            EXPECT_EQ(entry.second % 2, 0) << "type " << entry.first;
        }
    }
}

TEST(RandomLayout, SameSeedGivesSameLayoutAndOtherSeedsDiffer) {
    const Grid first = makeRandomLayout({7, 24, 176});
    EXPECT_EQ(makeRandomLayout({7, 24, 176}), first);
    EXPECT_NE(makeRandomLayout({8, 24, 176}), first);
}

TEST(RandomLayout, SeedSevenIsStable) {
    // Tests outside this library pin layouts by seed; a change here breaks them.
    const Grid grid = makeRandomLayout({7, 24, 176});
    // formatRow writes a row's 19 types separated by spaces, with 0 for an empty cell.
    EXPECT_EQ(formatRow(grid, 1), "10 22 7 14 18 11 10 23 16 23 1 5 5 4 0 10 1 23 2");
    EXPECT_EQ(formatRow(grid, 11), "0 10 15 0 14 4 4 11 0 1 21 12 0 8 0 7 17 0 15");
}

// Each call to next() uses the following seed: 7, then 8.
TEST(LayoutSource, RandomGamesFollowTheSeedsInTurn) {
    LayoutSource source = LayoutSource::randomFrom({7, 24, 176});
    EXPECT_EQ(source.next(), makeRandomLayout({7, 24, 176}));
    EXPECT_EQ(source.next(), makeRandomLayout({8, 24, 176}));
}

TEST(LayoutSource, FixedBoardComesBackUnchanged) {
    Grid grid;
    grid.set({3, 4}, 2);
    grid.set({5, 6}, 2);
    LayoutSource source = LayoutSource::fixedBoard(grid);
    EXPECT_EQ(source.next(), grid);
    EXPECT_EQ(source.next(), grid);
}

}  // namespace
}  // namespace practice
