#include "solver/solver_state.h"

namespace morvish {

void createBoard(SolverState& state) { state.board = std::make_unique<Board>(); }

void releaseBoard(SolverState& state) {
    // Releasing twice (or before creation) must not touch a board that is gone.
    if (!state.board) return;
    Board& board = *state.board;
    for (std::int32_t index = 1; index <= kCellCount; ++index) board.cell(index).image.reset();
    state.board.reset();
}

}  // namespace morvish
