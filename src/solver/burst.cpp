#include "solver/burst.h"

#include "gamewin/post_mouse.h"
#include "solver/pair_finder.h"

namespace morvish {

void setTimerPeriod(Platform& platform, BurstTimer& timer, std::int32_t period) {
    if (period < 0) period = 0;
    // Re-arming a running timer must not restart it.
    if (period == timer.period) return;

    const bool wasRunning = timer.period > 0;
    timer.period = period;
    if (wasRunning) platform.killTimer(timer.window, kBurstTimerId);
    if (period > 0) platform.setTimer(timer.window, kBurstTimerId, static_cast<std::uint32_t>(period));
}

void armBurstTimer(Platform& platform, SolverState& state) {
    // A new burst logs its own pairs; one that runs on keeps its log.
    if (state.burstTimer.period == 0) state.clickLog.clear();
    setTimerPeriod(platform, state.burstTimer, 1);
}

void stopBurstTimer(Platform& platform, SolverState& state) { setTimerPeriod(platform, state.burstTimer, 0); }

namespace {

enum class PassResult { Removed, NoPair, Refused };

// One pass over the finder's picture of the board: clicks and empties the pair
// it finds. A pair whose click the game refused for good stays on the board.
PassResult removeNextPair(Platform& platform, SolverState& state, PairFinder& finder, PostRefusal& refusal) {
    CellPos first{};
    CellPos partner{};
    if (!finder.findPair(first, partner)) return PassResult::NoPair;
    const PostRefusal posted = judgePost(clickPair(platform, state.targetWindow, first, partner));
    if (refusesEveryLaterPost(posted)) {
        refusal = posted;
        return PassResult::Refused;
    }
    // The game is taken to remove every clicked pair; images stay until the next read.
    state.clickLog.add({first, partner, cellClickPoint(first), cellClickPoint(partner), state.board->cell(first).typeId});
    state.board->cell(first).typeId = 0;
    state.board->cell(partner).typeId = 0;
    finder.removePair(first, partner);
    return PassResult::Removed;
}

}  // namespace

void onBurstTick(Platform& platform, SolverState& state) { runBurstTick(platform, state); }

BurstOutcome runBurstTick(Platform& platform, SolverState& state) {
    // Always kPassesPerTick passes. Nothing but the passes themselves changes
    // the board during a tick, so one finder serves them all, and once a pass
    // finds nothing the rest find nothing too: they only stop the timer again.
    // After a refusal that stops the burst, the rest only stop the timer too.
    if (!state.board) {
        for (std::int32_t pass = 1; pass <= kPassesPerTick; ++pass) stopBurstTimer(platform, state);
        return {BurstEnd::Finished, 0, PostRefusal::None};
    }
    PairFinder finder(*state.board);
    PassResult last = PassResult::Removed;
    PostRefusal refusal = PostRefusal::None;
    for (std::int32_t pass = 1; pass <= kPassesPerTick; ++pass) {
        if (last == PassResult::Removed) last = removeNextPair(platform, state, finder, refusal);
        if (last != PassResult::Removed) stopBurstTimer(platform, state);
    }
    switch (last) {
        case PassResult::Removed: return {BurstEnd::Running, 0, PostRefusal::None};
        case PassResult::NoPair: return {BurstEnd::Finished, tilesLeft(*state.board), PostRefusal::None};
        case PassResult::Refused: return {BurstEnd::Refused, 0, refusal};
    }
    return {};
}

std::int32_t tilesLeft(const Board& board) {
    std::int32_t tiles = 0;
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        if (board.cell(index).typeId > 0) ++tiles;
    }
    return tiles;
}

void runEliminationPass(Platform& platform, SolverState& state) {
    // Without a board there is nothing to remove (it only exists between start-up and exit).
    if (!state.board) {
        stopBurstTimer(platform, state);
        return;
    }
    PairFinder finder(*state.board);
    PostRefusal refusal = PostRefusal::None;
    if (removeNextPair(platform, state, finder, refusal) != PassResult::Removed) stopBurstTimer(platform, state);
}

std::vector<CellPos> collectPartners(const Board& board, std::int32_t firstIndex, std::int32_t typeId) {
    std::vector<CellPos> partners;
    for (std::int32_t row = 1; row <= board.rows(); ++row) {
        for (std::int32_t column = 1; column <= board.columns(); ++column) {
            const CellPos position{column, row};
            if (flatIndex(position) > firstIndex && board.cell(position).typeId == typeId) partners.push_back(position);
        }
    }
    return partners;
}

PostResult clickPair(Platform& platform, WindowHandle target, CellPos first, CellPos second) {
    // Button and action omitted: a left single click. Nothing waits for the game.
    const Point firstPoint = cellClickPoint(first);
    const PostResult firstClick = postMouse(platform, target, firstPoint.x, firstPoint.y);
    if (refusesEveryLaterPost(judgePost(firstClick))) return firstClick;
    const Point secondPoint = cellClickPoint(second);
    const PostResult secondClick = postMouse(platform, target, secondPoint.x, secondPoint.y);
    return firstClick.posted ? secondClick : firstClick;
}

Point cellClickPoint(CellPos position) {
    // 15 px right of the sample's left edge; the click rows are 34 px apart, not the samples' 35.
    return Point{31 * position.column - 2, 34 * position.row + 163};
}

}  // namespace morvish
