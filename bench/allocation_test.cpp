// The burst runs inside the window's timer message, 88 passes a tick: it must
// not touch the heap. Counted through the replaced operator new, with a
// platform that records nothing. A steady-state read reuses the cells' images
// and needs no heap either once the capture is loaded.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "counting_allocator.h"
#include "fake/fake_platform.h"
#include "reader/capture.h"
#include "reader/tile_reader.h"
#include "seeded_boards.h"
#include "silent_platform.h"
#include "solver/board_judgements.h"
#include "solver/burst.h"
#include "solver/link_test.h"
#include "solver/literal_burst.h"
#include "support/synthetic_capture.h"

namespace morvish::bench {
namespace {

struct SolverAllocationTest : testing::Test {
    SolverAllocationTest() {
        state.board = std::make_unique<Board>();
        state.targetWindow = 1;
        state.burstTimer.window = 2;
    }

    SilentPlatform platform;
    SolverState state;
};

TEST_F(SolverAllocationTest, CounterSeesTheLiteralPassAllocate) {
    *state.board = denseBoard(1);
    armBurstTimer(platform, state);
    const std::uint64_t before = allocationCount();
    literal::runEliminationPass(platform, state);
    EXPECT_GT(allocationCount(), before) << "the literal pass builds a partner list per tile";
}

TEST_F(SolverAllocationTest, TicksAndPassesAllocateNothing) {
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(testing::Message() << "board " << seed);
        *state.board = denseBoard(seed);
        armBurstTimer(platform, state);
        const std::uint64_t postedBefore = platform.postedCount;
        const std::uint64_t before = allocationCount();
        runEliminationPass(platform, state);
        while (state.burstTimer.period != 0) onBurstTick(platform, state);
        runEliminationPass(platform, state);  // and once more on the finished board
        EXPECT_EQ(allocationCount() - before, 0u);
        EXPECT_GT(platform.postedCount, postedBefore) << "the burst must have had work to do";
    }
}

TEST_F(SolverAllocationTest, CanLinkAllocatesNothing) {
    for (const std::int32_t tiles : {24, kDenseTiles}) {
        const Board board = denseBoard(3, tiles);
        const std::uint64_t before = allocationCount();
        std::int32_t linked = 0;
        for (std::int32_t a = 1; a <= kCellCount; ++a) {
            for (std::int32_t b = a + 1; b <= kCellCount; ++b) {
                linked += canLink(board, {(a - 1) % kColumns + 1, (a - 1) / kColumns + 1},
                                  {(b - 1) % kColumns + 1, (b - 1) / kColumns + 1});
            }
        }
        EXPECT_EQ(allocationCount() - before, 0u) << tiles << " tiles";
        EXPECT_GT(linked, 0);
    }
}

TEST_F(SolverAllocationTest, BoardJudgementsAllocateNothing) {
    // The watch asks these of every read, 10 a second.
    for (const std::int32_t tiles : {24, kDenseTiles}) {
        const Board board = denseBoard(4, tiles);
        const std::uint64_t before = allocationCount();
        const bool judged[] = {boardCleared(board), boardClean(board), hasLinkablePair(board), hasHiddenCell(board)};
        EXPECT_EQ(allocationCount() - before, 0u) << tiles << " tiles";
        EXPECT_TRUE(judged[2]) << "a dense board has a pair";
    }
}

TEST(ReaderAllocationTest, SteadyStateReadOfTheLoadedCaptureAllocatesNothing) {
    // The dense board in the game's picture, each kind a tile type of the practice game.
    const synthetic::Picture picture(gridOf(denseBoard(2)));
    fake::FakePlatform platform;
    ReaderState reader;
    reader.screenImage = std::make_unique<Bitmap>();
    ASSERT_TRUE(reader.screenImage->loadBmp(captureWindow(platform, synthetic::addPictureWindow(platform, picture))));
    SolverState solver;
    createBoard(solver);
    readCells(reader, solver);  // the first read sets the template and gives every cell its image
    ASSERT_FALSE(reader.emptyTemplate.empty());

    const std::uint64_t before = allocationCount();
    readCells(reader, solver);
    EXPECT_EQ(allocationCount() - before, 0u);
    EXPECT_GT(solver.typeCounter, 0);
}

}  // namespace
}  // namespace morvish::bench
