#include <gtest/gtest.h>

#include "solver/board.h"
#include "solver/solver_state.h"

namespace morvish {
namespace {

TEST(BoardTest, FlatIndexIsRowMajorAndOneBased) {
    struct Case {
        CellPos position;
        std::int32_t index;
    };
    const Case cases[] = {{{1, 1}, 1}, {{19, 1}, 19}, {{1, 2}, 20}, {{10, 6}, 105}, {{19, 11}, 209}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.position.column << ", " << c.position.row << ")");
        EXPECT_EQ(flatIndex(c.position.column, c.position.row), c.index);
        EXPECT_EQ(flatIndex(c.position), c.index);
    }
    static_assert(flatIndex(19, 11) == kCellCount, "the last cell closes the board");
}

TEST(BoardTest, PositionAndFlatIndexAddressTheSameCell) {
    Board board;
    EXPECT_EQ(board.columns(), 19);
    EXPECT_EQ(board.rows(), 11);
    // Number every cell through its position, then read the numbers back in flat order.
    for (std::int32_t row = 1; row <= board.rows(); ++row) {
        for (std::int32_t column = 1; column <= board.columns(); ++column) {
            board.cell(CellPos{column, row}).typeId = flatIndex(column, row);
        }
    }
    for (std::int32_t index = 1; index <= kCellCount; ++index) EXPECT_EQ(board.cell(index).typeId, index);
}

TEST(BoardTest, CreatedBoardIsEmptyWithoutImages) {
    SolverState state;
    createBoard(state);
    ASSERT_NE(state.board, nullptr);
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        EXPECT_EQ(state.board->cell(index).typeId, 0) << "cell " << index;
        EXPECT_FALSE(state.board->cell(index).image.has_value()) << "cell " << index;
    }
    EXPECT_EQ(state.typeCounter, 0);
}

TEST(BoardTest, ReleaseFreesTheBoardWhetherOrNotItWasRead) {
    SolverState neverRead;
    createBoard(neverRead);
    releaseBoard(neverRead);
    EXPECT_EQ(neverRead.board, nullptr);

    SolverState read;
    createBoard(read);
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        read.board->cell(index).typeId = 1;
        read.board->cell(index).image = TileImage(2454, static_cast<std::uint8_t>(index));
    }
    releaseBoard(read);
    EXPECT_EQ(read.board, nullptr);

    releaseBoard(read);  // a second release finds nothing to free
    EXPECT_EQ(read.board, nullptr);
}

}  // namespace
}  // namespace morvish
