// A Home's timers run as the timer window's procedure dispatches them: the
// burst's ticks and the watch's reads on one window, by timer id, with the
// game's time moving on between them as it would (1 ms a tick, 100 ms a read).
#pragma once

#include "fake/fake_game.h"
#include "fake/fake_platform.h"
#include "shell/home_watch.h"
#include "shell/process_state.h"
#include "shell/window_events.h"
#include "solver/burst.h"

namespace morvish::synthetic {

struct HomeTimersRun {
    int burstTicks = 0;
    int watchReads = 0;
    bool ended = false;  // neither timer runs any more
};

// Until neither timer runs, or `stepLimit` timer messages have been handled.
// `game` may be null: a still picture, which no time changes.
inline HomeTimersRun runHomeTimers(ProcessState& state, fake::FakePlatform& platform, fake::FakeGame* game,
                                   int stepLimit) {
    const WindowHandle timers = state.solver.burstTimer.window;
    HomeTimersRun run;
    for (int step = 0; step < stepLimit; ++step) {
        const bool burst = platform.timerRunning(timers, kBurstTimerId);
        if (!burst && !platform.timerRunning(timers, kWatchTimerId)) {
            run.ended = true;
            return run;
        }
        if (game) game->advance(burst ? 1 : kWatchPeriodMs);
        onTimerWindowTick(state, burst ? kBurstTimerId : kWatchTimerId);
        ++(burst ? run.burstTicks : run.watchReads);
    }
    run.ended = !platform.timerRunning(timers, kBurstTimerId) && !platform.timerRunning(timers, kWatchTimerId);
    return run;
}

}  // namespace morvish::synthetic
