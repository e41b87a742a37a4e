// Start-up: the program's directory as working directory, COM, the
// process-wide state, the exit clean-up, the main window, the message loop.
#pragma once

#include <cstdint>
#include <string>

#include "shell/process_state.h"

namespace morvish {

// Everything before the last "\" of the program's path; empty when there is none.
std::string programDirectory(const std::string& modulePath);

// Runs the program on this thread until it ends; does not return.
[[noreturn]] void runProgram(ProcessState& state);

// Gets, pre-processes (Esc) and dispatches messages until WM_QUIT; gives back
// the quit message's code (-1 should getting a message fail).
std::int32_t runMessageLoop(ProcessState& state);

}  // namespace morvish
