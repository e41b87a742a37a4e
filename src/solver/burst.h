// The elimination burst: on every tick of the burst timer, remove pairs of
// linkable tiles one by one by clicking them in the game window, taking each
// clicked pair as removed, until a pass finds nothing left to remove.
#pragma once

#include <cstdint>
#include <vector>

#include "gamewin/post_refusal.h"
#include "platform/platform.h"
#include "solver/board.h"
#include "solver/solver_state.h"

namespace morvish {

inline constexpr std::uintptr_t kBurstTimerId = 1000;  // the platform timer on the timer's window
inline constexpr std::int32_t kPassesPerTick = 88;

// Sets the timer's period in milliseconds: negative counts as 0 (stopped); the
// current value changes nothing; otherwise a running platform timer is killed
// and, for a positive period, a new one is started.
void setTimerPeriod(Platform& platform, BurstTimer& timer, std::int32_t period);

// Starts a 1 ms burst; a burst already running is left as it is.
void armBurstTimer(Platform& platform, SolverState& state);
void stopBurstTimer(Platform& platform, SolverState& state);

// How a tick left the burst, for the shell to tell the user.
enum class BurstEnd {
    Running,   // the timer still runs: more pairs may follow
    Finished,  // a pass found no pair to remove
    Refused,   // the game refused a click with a refusal that every later click would meet too
};

struct BurstOutcome {
    BurstEnd end = BurstEnd::Running;
    std::int32_t tilesLeft = 0;  // Finished: the tiles (typeId > 0) no pass could remove
    PostRefusal refusal = PostRefusal::None;  // Refused: what the refusal says about the game
};

// The tick handler: always exactly kPassesPerTick passes.
void onBurstTick(Platform& platform, SolverState& state);

// onBurstTick, and how it left the burst. A post refused in a way that every
// later post would meet too (the game runs with higher rights, or its message
// queue is full) stops the burst at once: the pair stays on the board and the
// tick's other passes post nothing.
BurstOutcome runBurstTick(Platform& platform, SolverState& state);

// The tiles on the board: cells whose typeId is positive.
std::int32_t tilesLeft(const Board& board);

// Removes the first linkable pair in flat-index order (clicks both, empties
// both typeIds), or stops the timer when there is none.
void runEliminationPass(Platform& platform, SolverState& state);

// Positions of the cells after `firstIndex` whose typeId is `typeId`, in increasing flat index.
std::vector<CellPos> collectPartners(const Board& board, std::int32_t firstIndex, std::int32_t typeId);

// A left click on `first`, then one on `second`, posted to `target`. Gives back
// the first refusal; after one that stops the burst, `second` is not clicked.
PostResult clickPair(Platform& platform, WindowHandle target, CellPos first, CellPos second);

// Client coordinates of the click on a cell: (31 * column - 2, 34 * row + 163).
Point cellClickPoint(CellPos position);

}  // namespace morvish
