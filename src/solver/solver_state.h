// The solver's process-wide values: the Board, the type counter of the current
// read, the window that receives the clicks, and the burst timer.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/platform.h"
#include "solver/board.h"
#include "solver/click_log.h"

namespace morvish {

// The timer control 时钟1. `window` is its hidden child window, which owns
// platform timer 1000 while `period` is positive; 0 means stopped.
struct BurstTimer {
    std::int32_t period = 0;
    WindowHandle window = 0;
};

struct SolverState {
    std::unique_ptr<Board> board;
    std::int32_t typeCounter = 0;   // the last type identifier handed out by the current read
    WindowHandle targetWindow = 0;  // set by every trigger; read at the moment of each click
    BurstTimer burstTimer;
    ClickLog clickLog;  // the pairs the current burst clicked, for the Home's record
};

// Creates the Board: 209 empty cells without images.
void createBoard(SolverState& state);
// Releases every cell's image in increasing flat index, then the Board itself.
void releaseBoard(SolverState& state);

}  // namespace morvish
