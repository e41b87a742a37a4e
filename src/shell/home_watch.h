// One Home plays on until the board is clear or stuck. When a Home's burst
// ends without clearing the board, the game may still be drawing over it (a
// tile the player had selected, the sparkles of a removed pair, a combo text),
// or may not yet have taken the burst's clicks. The watch reads the window
// every 100 ms; once two reads in a row show the same samples (and, after a
// burst that clicked, not the samples that burst started from), it plays the
// pairs that board has in a new burst of the same Home, or answers.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/process_state.h"

namespace morvish {

inline constexpr std::uintptr_t kWatchTimerId = 1001;  // beside the burst timer, on the same window
inline constexpr std::uint32_t kWatchPeriodMs = 100;
inline constexpr std::int32_t kWatchReadsPerBurst = 30;  // 3 s without a new burst
inline constexpr std::int32_t kBurstsPerHome = 8;

// A Home's first burst starts from the board just read.
void noteHomeBurstStarted(ProcessState& state);

// The end of a Home's burst that left tiles or hidden cells: the watch starts.
void startWatch(ProcessState& state);

// A new Home, or the fatal box: no more reads for this Home.
void stopWatch(ProcessState& state);

// The watch timer's tick: one read, and what it calls for.
void onWatchTick(ProcessState& state);

// What one watching read saw: no game window, no board, a picture still
// moving (or not yet repainted after the burst's clicks), or a settled one.
enum class WatchRead { NoGame, NoBoard, Moving, Settled };

// The read of a watch tick: captures and reads the game window and compares
// its samples with the last read's and with those the burst clicked.
WatchRead readWhileWatching(ProcessState& state);

// Whether the board has neither tiles nor hidden cells.
bool boardCleared(const Board& board);

}  // namespace morvish
