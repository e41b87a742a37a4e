// The window procedures of the program. They only translate the messages the
// program handles into calls of the shell (shell/window_events.h); everything
// else goes to the system's default handling.
#pragma once

#include <windows.h>

#include "platform/platform.h"
#include "shell/process_state.h"

namespace morvish {

// The state every procedure passes on; set once, before the first window exists.
void bindWindowProcedures(ProcessState& state);

WNDPROC windowProcedureAddress(WindowProcedure procedure);

}  // namespace morvish
