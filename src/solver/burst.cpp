#include "solver/burst.h"

#include "gamewin/post_mouse.h"
#include "solver/link_test.h"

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

void armBurstTimer(Platform& platform, SolverState& state) { setTimerPeriod(platform, state.burstTimer, 1); }

void stopBurstTimer(Platform& platform, SolverState& state) { setTimerPeriod(platform, state.burstTimer, 0); }

void onBurstTick(Platform& platform, SolverState& state) {
    // Unconditional: passes after the one that stopped the timer find nothing and stop it again, harmlessly.
    for (std::int32_t pass = 1; pass <= kPassesPerTick; ++pass) runEliminationPass(platform, state);
}

void runEliminationPass(Platform& platform, SolverState& state) {
    // Without a board there is nothing to remove (it only exists between start-up and exit).
    if (!state.board) {
        stopBurstTimer(platform, state);
        return;
    }
    Board& board = *state.board;
    for (std::int32_t row = 1; row <= board.rows(); ++row) {
        for (std::int32_t column = 1; column <= board.columns(); ++column) {
            const CellPos first{column, row};
            const std::int32_t typeId = board.cell(first).typeId;
            if (typeId == 0) continue;

            // Partners before this cell were already tried when they were first cells.
            for (const CellPos& partner : collectPartners(board, flatIndex(first), typeId)) {
                if (!canLink(board, first, partner)) continue;
                clickPair(platform, state.targetWindow, first, partner);
                // The game is taken to remove every clicked pair; images stay until the next read.
                board.cell(first).typeId = 0;
                board.cell(partner).typeId = 0;
                return;
            }
        }
    }
    stopBurstTimer(platform, state);
}

std::vector<CellPos> collectPartners(const Board& board, std::int32_t firstIndex, std::int32_t typeId) {
    std::vector<CellPos> partners;
    for (std::int32_t row = 1; row <= board.rows(); ++row) {
        for (std::int32_t column = 1; column <= board.columns(); ++column) {
            if (flatIndex(column, row) > firstIndex && board.cell(CellPos{column, row}).typeId == typeId) {
                partners.push_back(CellPos{column, row});
            }
        }
    }
    return partners;
}

void clickPair(Platform& platform, WindowHandle target, CellPos first, CellPos second) {
    // Button and action omitted: a left single click. Nothing waits for the game.
    const Point firstPoint = cellClickPoint(first);
    postMouse(platform, target, firstPoint.x, firstPoint.y);
    const Point secondPoint = cellClickPoint(second);
    postMouse(platform, target, secondPoint.x, secondPoint.y);
}

Point cellClickPoint(CellPos position) {
    // 15 px right of the sample's left edge; the click rows are 34 px apart, not the samples' 35.
    return Point{31 * position.column - 2, 34 * position.row + 163};
}

}  // namespace morvish
