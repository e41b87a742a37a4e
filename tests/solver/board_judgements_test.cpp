// The watch's judgements on a read board: each case is a few cells on an
// otherwise empty board.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "solver/board_judgements.h"

namespace morvish {
namespace {

struct Placed {
    CellPos cell;
    std::int32_t typeId;
};

Board boardWith(std::initializer_list<Placed> cells) {
    Board board;
    for (const Placed& placed : cells) board.cell(placed.cell).typeId = placed.typeId;
    return board;
}

struct JudgementCase {
    const char* name;
    Board board;
    bool cleared;
    bool clean;
    bool linkablePair;
};

TEST(BoardJudgementsTest, TellWhatTheWatchAsks) {
    const JudgementCase cases[] = {
        {"an empty board", boardWith({}), true, true, false},
        {"a pair side by side", boardWith({{{3, 3}, 1}, {{4, 3}, 1}}), false, true, true},
        // Each needs four segments: stuck, and the board as dealt.
        {"two crossed pairs shut in a corner",
         boardWith({{{1, 1}, 1}, {{2, 2}, 1}, {{2, 1}, 2}, {{1, 2}, 2}}), false, true, false},
        {"a kind seen once: drawn over", boardWith({{{3, 3}, 1}, {{4, 3}, 1}, {{9, 9}, 2}}), false, false, true},
        {"three of a kind", boardWith({{{3, 3}, 1}, {{5, 3}, 1}, {{9, 9}, 1}}), false, false, true},
        {"only a hidden cell", boardWith({{{9, 9}, kHiddenCell}}), false, false, false},
        // A hidden cell is never paired, not even with another.
        {"two hidden cells side by side", boardWith({{{3, 3}, kHiddenCell}, {{4, 3}, kHiddenCell}}), false, false,
         false},
        // It stands in the path's way like a tile.
        {"a pair walled in by hidden cells",
         boardWith({{{1, 1}, 1}, {{1, 3}, 1}, {{1, 2}, kHiddenCell}, {{2, 1}, kHiddenCell}, {{2, 3}, kHiddenCell},
                    {{2, 2}, kHiddenCell}}),
         false, false, false},
        {"the highest kind a read can number, twice",
         boardWith({{{1, 1}, kCellCount}, {{2, 1}, kCellCount}}), false, true, true},
    };
    for (const JudgementCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(boardCleared(c.board), c.cleared);
        EXPECT_EQ(boardClean(c.board), c.clean);
        EXPECT_EQ(hasLinkablePair(c.board), c.linkablePair);
    }
}

TEST(BoardJudgementsTest, AKindBeyondWhatAReadNumbersIsNeverTakenAsDealt) {
    EXPECT_FALSE(everyKindEven(boardWith({{{1, 1}, kCellCount + 1}, {{2, 1}, kCellCount + 1}})));
}

}  // namespace
}  // namespace morvish
