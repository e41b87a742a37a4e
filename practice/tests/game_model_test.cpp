#include "game_model.h"

#include <gtest/gtest.h>

namespace practice {
namespace {

// Row 1 holds types 1 1 . 2 . 2 1 in columns 1 to 7 over a wall of type 9 in row 2, so the tile
// at (1, 1) is boxed in and the type-2 pair links straight across the gap.
class GameModelTest : public ::testing::Test {
protected:
    GameModelTest() : model(layout()) {}

    static Grid layout() {
        Grid grid;
        const int row1[] = {1, 1, 0, 2, 0, 2, 1};
        for (int column = 1; column <= 7; ++column) {
            grid.set({column, 1}, row1[column - 1]);
            grid.set({column, 2}, 9);
        }
        return grid;
    }

    GameModel model;
};

TEST_F(GameModelTest, FirstClickSelectsATile) {
    const ClickOutcome outcome = model.click(CellPos{4, 1});
    EXPECT_FALSE(outcome.selectionBefore);
    ASSERT_TRUE(outcome.selectionAfter);
    EXPECT_EQ(*outcome.selectionAfter, (CellPos{4, 1}));
    EXPECT_FALSE(outcome.removed);
}

TEST_F(GameModelTest, LinkedPairOfOneTypeIsRemoved) {
    const int before = model.tilesLeft();
    model.click(CellPos{4, 1});
    const ClickOutcome outcome = model.click(CellPos{6, 1});
    ASSERT_TRUE(outcome.removed);
    EXPECT_EQ(outcome.removedFirst, (CellPos{4, 1}));
    EXPECT_EQ(outcome.removedSecond, (CellPos{6, 1}));
    EXPECT_EQ(outcome.linkPath, (std::vector<CellPos>{{5, 1}}));
    EXPECT_FALSE(outcome.selectionAfter);
    EXPECT_TRUE(model.grid().isEmpty({4, 1}));
    EXPECT_TRUE(model.grid().isEmpty({6, 1}));
    EXPECT_EQ(model.tilesLeft(), before - 2);
    EXPECT_FALSE(outcome.solved);
}

TEST_F(GameModelTest, SameTypeThatDoesNotLinkBecomesTheSelection) {
    model.click(CellPos{1, 1});
    const ClickOutcome outcome = model.click(CellPos{7, 1});  // type 1, but row 1 is blocked
    EXPECT_FALSE(outcome.removed);
    ASSERT_TRUE(outcome.selectionAfter);
    EXPECT_EQ(*outcome.selectionAfter, (CellPos{7, 1}));
    EXPECT_EQ(model.grid().at({1, 1}), 1);
}

TEST_F(GameModelTest, OtherTypeBecomesTheSelection) {
    model.click(CellPos{2, 1});
    const ClickOutcome outcome = model.click(CellPos{4, 1});
    EXPECT_FALSE(outcome.removed);
    EXPECT_EQ(*outcome.selectionBefore, (CellPos{2, 1}));
    EXPECT_EQ(*outcome.selectionAfter, (CellPos{4, 1}));
}

TEST_F(GameModelTest, ClickingTheSelectedTileAgainKeepsIt) {
    model.click(CellPos{4, 1});
    const ClickOutcome outcome = model.click(CellPos{4, 1});
    EXPECT_FALSE(outcome.removed);
    ASSERT_TRUE(outcome.selectionAfter);
    EXPECT_EQ(*outcome.selectionAfter, (CellPos{4, 1}));
    EXPECT_EQ(model.grid().at({4, 1}), 2);
}

TEST_F(GameModelTest, EmptyCellOrOutsideClearsTheSelection) {
    model.click(CellPos{4, 1});
    EXPECT_FALSE(model.click(CellPos{5, 1}).selectionAfter);
    model.click(CellPos{4, 1});
    EXPECT_FALSE(model.click(std::nullopt).selectionAfter);
    EXPECT_EQ(model.tilesLeft(), layout().tileCount());
}

TEST_F(GameModelTest, SecondClickOnTheSameTileDoesNotRemoveIt) {
    // A tile is never paired with itself, even though it "links" trivially.
    model.click(CellPos{1, 1});
    model.click(CellPos{1, 1});
    EXPECT_EQ(model.grid().at({1, 1}), 1);
}

TEST_F(GameModelTest, HasMoveUntilOnlyBoxedInTilesRemain) {
    EXPECT_TRUE(model.hasMove());
    model.click(CellPos{1, 1});
    model.click(CellPos{2, 1});  // the neighbouring type-1 pair
    model.click(CellPos{4, 1});
    model.click(CellPos{6, 1});
    // Left: type 1 at (7, 1) alone and the type-9 wall, whose neighbours link along row 2.
    EXPECT_TRUE(model.hasMove());

    // Two crossed pairs in a 2 x 2 block: each pair's corners are the other pair's tiles.
    Grid crossed;
    crossed.set({1, 1}, 3);
    crossed.set({2, 2}, 3);
    crossed.set({2, 1}, 4);
    crossed.set({1, 2}, 4);
    EXPECT_FALSE(GameModel(crossed).hasMove());
}

TEST(GameModel, LastPairSolvesTheBoard) {
    Grid grid;
    grid.set({1, 1}, 5);
    grid.set({19, 11}, 5);
    GameModel model(grid);
    model.click(CellPos{19, 11});
    const ClickOutcome outcome = model.click(CellPos{1, 1});
    EXPECT_TRUE(outcome.removed);
    EXPECT_TRUE(outcome.solved);
    EXPECT_EQ(model.tilesLeft(), 0);
}

}  // namespace
}  // namespace practice
