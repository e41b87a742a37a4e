// Keeps the record of the last Home (report/home_record.h) as the Home goes on.
// Before a Home's first burst tick only the record's start runs: the press's
// window and its first read are recorded right after that tick, from what the
// read left in the process state.
#pragma once

#include <vector>

#include <cstdint>
#include <string>

#include "reader/tile_reader.h"
#include "report/home_record.h"
#include "shell/home_watch.h"
#include "shell/process_state.h"
#include "solver/burst.h"

namespace morvish {

// A new Home, before anything of it is written: from here on the record is
// this Home's. It asks the system only for the clock; the previous Home's
// record, already ended, is set aside and freed once the first tick has
// clicked (recordHomePress).
void startHomeRecord(ProcessState& state);

// A new Home, right after its first tick (or at once when it did not arm a new
// burst): replaces the record with this Home's press, window, first read and
// first burst so far, the windows the search passed over (their titles read
// now, after the clicks), and its answer when it already has one.
// startHomeRecord has started the record.
void recordHomePress(ProcessState& state, BoardRead read, const BurstOutcome* firstTick,
                     std::vector<PassedOverWindow> passedOver = {});

// A later tick of the recorded Home's burst: its end, once it ends.
void recordBurstTick(ProcessState& state, const BurstOutcome& outcome);

// The watch starts a further burst of the recorded Home from its last read.
void recordBurstStart(ProcessState& state);

// Before the recorded Home's first watching read: the first capture is moved
// out of the reader, so that the reader's screen image is from then on the last.
void keepFirstCapture(ProcessState& state);

// A watching read and what it found.
void recordWatchRead(ProcessState& state, WatchRead read);
void recordWatchEnd(ProcessState& state, WatchEnd end);

// What the label says at the recorded Home's end. The game's program is
// looked up kGameLookUpDelayMs later, on the game look-up timer.
void recordHomeAnswer(ProcessState& state, const std::u16string& answer);

// The game's program name, once the Home has answered (or when the record is
// saved before that).
void lookUpGameProgram(ProcessState& state);

// The look-up timer's one tick: the answered Home's game is looked up now.
void onGameLookUpTick(ProcessState& state);

// Beside the burst and watch timers, on the same window. A process snapshot
// keeps the system busy for milliseconds (about 9 under Wine): taken while the
// game still works through the clicks just posted, it delayed the game's last
// click (by about 4 ms under Wine). Half a second later the game has long
// taken them.
inline constexpr std::uintptr_t kGameLookUpTimerId = 1002;
inline constexpr std::uint32_t kGameLookUpDelayMs = 500;

// Milliseconds from the recorded press to now.
std::uint32_t msSincePress(ProcessState& state);

// The window a Home chose, as the system describes it now (its program's name apart).
RecordedWindow describeWindow(Platform& platform, WindowHandle window);

}  // namespace morvish
