/*
 * Gives each window-procedure entry point its own guardAllocation boundary, so a std::bad_alloc
 * thrown under a message ends the program through fatalError instead of unwinding into the window
 * system. Each function only forwards to its handler and passes back the handler's result.
 */
#include "shell/window_events.h"

#include "shell/home_answer.h"
#include "shell/home_recorder.h"
#include "shell/home_watch.h"
#include "shell/hotkey.h"
#include "shell/main_window.h"
#include "shell/program_end.h"
#include "shell/tray_icon.h"
#include "shell/tray_menu.h"
#include "solver/burst.h"

namespace morvish {

void onMainWindowClose(ProcessState& state) {
    guardAllocation(state, [&] { closeMainWindow(state); });
}

bool onMainWindowQueryEndSession(ProcessState& state, bool defaultAnswer) {
    return guardAllocation(state, [&] { return onQueryEndSession(state, defaultAnswer); });
}

void onMainWindowEndSession(ProcessState& state, bool sessionEnds) {
    guardAllocation(state, [&] { onEndSession(state, sessionEnds); });
}

void onMainWindowTaskbarCreated(ProcessState& state) {
    guardAllocation(state, [&] { onTaskbarCreated(state); });
}

bool isTaskbarCreatedMessage(const ProcessState& state, std::uint32_t message) {
    // A zero registration means the message is unknown; without the check, WM_NULL (0) would be
    // taken for TaskbarCreated.
    return state.main.taskbarCreatedMessage != 0 && message == state.main.taskbarCreatedMessage;
}

void onMainWindowDestroy(ProcessState& state) {
    guardAllocation(state, [&] { quitProgram(state); });
}

void onMainWindowCommand(ProcessState& state, std::uint32_t commandId) {
    guardAllocation(state, [&] { onMenuCommand(state, commandId); });
}

void onMainWindowTrayCallback(ProcessState& state, std::uint32_t mouseMessage) {
    guardAllocation(state, [&] {
        // Mouse messages other than the four trayAction knows raise no event.
        if (const auto action = trayAction(mouseMessage)) onTrayEvent(state, *action);
    });
}

void onTimerWindowTick(ProcessState& state, std::uintptr_t timerId) {
    guardAllocation(state, [&] {
        // A burst tick's outcome is recorded, then answered; timer ids other than these three are
        // ignored.
        if (timerId == kBurstTimerId) {
            const BurstOutcome outcome = runBurstTick(state.platform, state.solver);
            recordBurstTick(state, outcome);
            answerBurstOutcome(state, outcome);
        } else if (timerId == kWatchTimerId) {
            onWatchTick(state);
        } else if (timerId == kGameLookUpTimerId) {
            onGameLookUpTick(state);
        }
    });
}

// The message and its arguments go unchanged to the handler, whose result becomes the message's
// result.
std::intptr_t hotkeyForwardingProcedure(ProcessState& state, WindowHandle window, std::uint32_t message,
                                        std::uintptr_t wParam, std::intptr_t lParam) {
    return guardAllocation(state, [&] { return forwardHotkeyMessage(state, window, message, wParam, lParam); });
}

std::intptr_t feedbackLabelProcedure(ProcessState& state, WindowHandle window, std::uint32_t message,
                                     std::uintptr_t wParam, std::intptr_t lParam) {
    return guardAllocation(state, [&] { return feedbackLabelMessage(state, window, message, wParam, lParam); });
}

}  // namespace morvish
