// The elimination pass written step by step as it is stated: every tile in
// flat-index order, a fresh partner list for each, the literal link test for
// each partner. The program runs the faster pass of burst.h; this one stays as
// the reference that one is checked and measured against.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "solver/board.h"
#include "solver/solver_state.h"

namespace morvish::literal {

// Always exactly kPassesPerTick passes.
void onBurstTick(Platform& platform, SolverState& state);

// Removes the first linkable pair in flat-index order (clicks both, empties
// both typeIds), or stops the timer when there is none.
void runEliminationPass(Platform& platform, SolverState& state);

// Positions of the cells after `firstIndex` whose typeId is `typeId`, in increasing flat index.
std::vector<CellPos> collectPartners(const Board& board, std::int32_t firstIndex, std::int32_t typeId);

}  // namespace morvish::literal
