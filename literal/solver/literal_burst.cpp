/*
 * Removes matched pairs from the board. Each pass scans the tiles in row-major order and gathers
 * the later tiles of the same type. It clicks the first pair the link test accepts, so a pass
 * removes at most one pair.
 */
#include "solver/literal_burst.h"

#include "solver/burst.h"
#include "solver/literal_link_test.h"

namespace morvish::literal {

void onBurstTick(Platform& platform, SolverState& state) {
    for (std::int32_t pass = 1; pass <= kPassesPerTick; ++pass) literal::runEliminationPass(platform, state);
}

void runEliminationPass(Platform& platform, SolverState& state) {
    if (!state.board) {
        stopBurstTimer(platform, state);
        return;
    }
    Board& board = *state.board;
    for (std::int32_t row = 1; row <= board.rows(); ++row) {
        for (std::int32_t column = 1; column <= board.columns(); ++column) {
            const CellPos first{column, row};
            const std::int32_t typeId = board.cell(first).typeId;
            // An empty cell never starts a pair.
            if (typeId == 0) continue;

            for (const CellPos& partner : literal::collectPartners(board, flatIndex(first), typeId)) {
                if (!literal::canLink(board, first, partner)) continue;
                clickPair(platform, state.targetWindow, first, partner);
                // Clearing both typeIds makes these cells empty for the link tests of later
                // passes, which may now route through them.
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
            // Only later indices are taken, so each unordered pair is tested once, from its
            // earlier cell.
            if (flatIndex(column, row) > firstIndex && board.cell(CellPos{column, row}).typeId == typeId) {
                partners.push_back(CellPos{column, row});
            }
        }
    }
    return partners;
}

}  // namespace morvish::literal
