#include "shell/hotkey.h"

#include <utility>

#include "platform/literal_steps.h"
#include "reader/tile_reader.h"
#include "shell/game_search.h"
#include "shell/home_answer.h"
#include "shell/home_recorder.h"
#include "shell/home_watch.h"
#include "solver/burst.h"

namespace morvish {

std::uint32_t hotkeyModifierFlags(std::int32_t modifierState) {
    using namespace win32;
    switch (modifierState) {
        case 1: return MOD_CONTROL;
        case 2: return MOD_SHIFT;
        case 3: return MOD_CONTROL | MOD_SHIFT;
        case 4: return MOD_ALT;
        case 5: return MOD_CONTROL | MOD_ALT;
        case 6: return MOD_SHIFT | MOD_ALT;
        default: return static_cast<std::uint32_t>(modifierState);
    }
}

std::int32_t registerHotkey(ProcessState& state, WindowHandle window, WindowHandle feedbackControl,
                            std::int32_t modifierState, std::uint32_t keyCode) {
    HotkeyRegistration& record = state.hotkey;
    record.feedbackControl = feedbackControl;
    const std::uint32_t flags = hotkeyModifierFlags(modifierState);
    if (!record.forwardingInstalled) {
        record.previousProcedure = state.platform.setWindowLongPtrA(window, WindowProcedure::HotkeyForwarding);
        record.forwardingInstalled = true;
    }
    record.counter += 1;
    record.lastId = kFirstHotkeyId - 1 + record.counter;
    // Without auto-repeat a held key fires once. Windows before 7 refuse the
    // flag; the same identifier is then registered without it.
    Platform& platform = state.platform;
    const bool accepted = platform.registerHotKey(window, record.lastId, flags | win32::MOD_NOREPEAT, keyCode) ||
                          platform.registerHotKey(window, record.lastId, flags, keyCode);
    return accepted ? record.lastId : 0;
}

std::intptr_t forwardHotkeyMessage(ProcessState& state, WindowHandle window, std::uint32_t message,
                                   std::uintptr_t wParam, std::intptr_t lParam) {
    const HotkeyRegistration& record = state.hotkey;
    if (message == win32::WM_HOTKEY) {
        for (std::int32_t id = kFirstHotkeyId; id <= record.lastId; ++id) {
            if (static_cast<std::uintptr_t>(id) == wParam) {
                state.platform.sendMessageA(record.feedbackControl, kHotkeyFeedbackMessage,
                                            static_cast<std::uintptr_t>(id), 0);
            }
        }
    }
    return state.platform.callWindowProcA(record.previousProcedure, window, message, wParam, lParam);
}

std::intptr_t feedbackLabelMessage(ProcessState& state, WindowHandle window, std::uint32_t message,
                                   std::uintptr_t wParam, std::intptr_t lParam) {
    if (message == kHotkeyFeedbackMessage) {
        onHotkey(state, static_cast<std::int32_t>(wParam), lParam);
        return 0;
    }
    return state.platform.callWindowProcW(state.main.labelPreviousProcedure, window, message, wParam, lParam);
}

void onHotkey(ProcessState& state, std::int32_t id, std::intptr_t /*extra*/) {
    // fatalError's box runs a message loop of its own; the program is ending.
    if (state.fatalBoxShown) return;
    Platform& platform = state.platform;
    GameSearch search = findAndReadGame(state);
    const BoardRead read = search.read;
    if (id != state.hotkeyId) return;
    stopWatch(state);  // a new Home starts afresh
    startHomeRecord(state);
    const bool burstStarts = state.solver.burstTimer.period == 0;
    armBurstTimer(platform, state.solver);
    if (read != BoardRead::Board) {
        answerHomeWithSearchProblem(state, search);
    } else {
        state.main.homeAwaitsBurstEnd = true;
        noteHomeBurstStarted(state);
    }
    // A new burst's first tick runs now instead of at the timer's first
    // WM_TIMER, about 10 ms later: the same passes on the same board, so the
    // same clicks. The timer stays armed and ticks as before.
    if (burstStarts && !kFirstTickOnTimer) {
        const BurstOutcome firstTick = runBurstTick(platform, state.solver);
        answerBurstOutcome(state, firstTick);
        // Only once the game has the first clicks.
        recordHomePress(state, read, &firstTick, std::move(search.passedOver));
    } else {
        recordHomePress(state, read, nullptr, std::move(search.passedOver));
    }
}

}  // namespace morvish
