// A Home's timers run as the timer window's procedure dispatches them: the
// burst's ticks and the watch's reads on one window, by timer id, with the
// game's time moving on between them as it would (1 ms a tick, 100 ms a read),
// then the game look-up's one tick after the answer.
#pragma once

#include "fake/fake_game.h"
#include "fake/fake_platform.h"
#include "shell/home_recorder.h"
#include "shell/home_watch.h"
#include "shell/process_state.h"
#include "shell/window_events.h"
#include "solver/burst.h"

namespace morvish::synthetic {

struct HomeTimersRun {
    int burstTicks = 0;
    int watchReads = 0;
    int gameLookUps = 0;
    bool ended = false;  // none of the three timers runs any more
};

// Until no timer runs, or `stepLimit` timer messages have been handled.
// `game` may be null: a still picture, which no time changes.
inline HomeTimersRun runHomeTimers(ProcessState& state, fake::FakePlatform& platform, fake::FakeGame* game,
                                   int stepLimit) {
    const WindowHandle timers = state.solver.burstTimer.window;
    HomeTimersRun run;
    for (int step = 0; step < stepLimit; ++step) {
        if (platform.timerRunning(timers, kBurstTimerId)) {
            if (game) game->advance(1);
            onTimerWindowTick(state, kBurstTimerId);
            ++run.burstTicks;
        } else if (platform.timerRunning(timers, kWatchTimerId)) {
            if (game) game->advance(kWatchPeriodMs);
            onTimerWindowTick(state, kWatchTimerId);
            ++run.watchReads;
        } else if (platform.timerRunning(timers, kGameLookUpTimerId)) {
            if (game) game->advance(kGameLookUpDelayMs);
            onTimerWindowTick(state, kGameLookUpTimerId);
            ++run.gameLookUps;
        } else {
            run.ended = true;
            return run;
        }
    }
    return run;
}

}  // namespace morvish::synthetic
