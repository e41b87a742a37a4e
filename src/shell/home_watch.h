// One Home plays on until the board is clear or stuck. When a Home's burst
// ends without clearing the board, the game may still be drawing over it (a
// tile the player had selected, the lightning and puffs of removed pairs, a
// combo text), or may not yet have shown the burst's clicks. The watch reads
// the window every 100 ms and plays the board again only once it can be
// trusted:
//   - a cell read empty once in this Home holds no tile for the rest of it,
//     whatever is drawn over it;
//   - a cell the last burst clicked that still shows the sample the burst read
//     is stale: the game has not shown that click yet;
//   - a cell whose picture changed after the burst read it counts once it has
//     held still longer than the game's drawings hold still, or shows empty;
//   - two reads in a row show the same samples.
// Such a board is played in a new burst of the same Home, or answered.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/process_state.h"

namespace morvish {

inline constexpr std::uintptr_t kWatchTimerId = 1001;  // beside the burst timer, on the same window
inline constexpr std::uint32_t kWatchPeriodMs = 100;
inline constexpr std::int32_t kStillReadsCap = 30;        // 3 s of a still picture without a new burst
inline constexpr std::int32_t kReadsAfterBurstCap = 300;  // 30 s of a picture that keeps changing
inline constexpr std::int32_t kBurstsPerHome = 8;
// A removal's lightning holds still for 200 ms: four reads (300 ms) outlast
// that with room for a late timer.
inline constexpr std::int32_t kHeldReadsToTrust = 4;

// A Home's first burst starts from the board just read.
void noteHomeBurstStarted(ProcessState& state);

// The end of a Home's burst that left tiles or hidden cells: the watch starts.
void startWatch(ProcessState& state);

// A new Home, or the fatal box: no more reads for this Home.
void stopWatch(ProcessState& state);

// The watch timer's tick: one read, and what it calls for.
void onWatchTick(ProcessState& state);

// What one watching read saw: no game window, no board, a picture still
// moving (or not yet showing the burst's clicks), or a settled one.
enum class WatchRead { NoGame, NoBoard, Moving, Settled };

// The read of a watch tick: captures and reads the game window, reads every
// cell emptied earlier in this Home as empty, and judges the samples against
// the last read's and those the burst clicked.
WatchRead readWhileWatching(ProcessState& state);

}  // namespace morvish
