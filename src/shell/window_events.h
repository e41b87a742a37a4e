// What the Win32 window procedures call: one function per message the program
// handles, so that the procedures only translate. Each of these ends the
// program through fatalError when an allocation of its own data fails.
#pragma once

#include <cstdint>

#include "shell/process_state.h"

namespace morvish {

// The main window.
void onMainWindowClose(ProcessState& state);                                   // WM_CLOSE
bool onMainWindowQueryEndSession(ProcessState& state, bool defaultAnswer);      // WM_QUERYENDSESSION
void onMainWindowEndSession(ProcessState& state, bool sessionEnds);             // WM_ENDSESSION
void onMainWindowTaskbarCreated(ProcessState& state);                           // "TaskbarCreated"
// Whether a message is the shell's registered "TaskbarCreated".
bool isTaskbarCreatedMessage(const ProcessState& state, std::uint32_t message);
void onMainWindowDestroy(ProcessState& state);                                 // WM_DESTROY
void onMainWindowCommand(ProcessState& state, std::uint32_t commandId);         // WM_COMMAND
void onMainWindowTrayCallback(ProcessState& state, std::uint32_t mouseMessage);  // kTrayCallbackMessage

// The timer 时钟1's window: the burst's ticks and the watch's reads, by timer id.
void onTimerWindowTick(ProcessState& state, std::uintptr_t timerId);  // WM_TIMER

// The procedures put in front of a window's own one.
std::intptr_t hotkeyForwardingProcedure(ProcessState& state, WindowHandle window, std::uint32_t message,
                                        std::uintptr_t wParam, std::intptr_t lParam);
std::intptr_t feedbackLabelProcedure(ProcessState& state, WindowHandle window, std::uint32_t message,
                                     std::uintptr_t wParam, std::intptr_t lParam);

}  // namespace morvish
