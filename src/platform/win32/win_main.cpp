// The program's entry: the real platform, the process-wide state, and the
// shell's start-up, which never returns.
// Core headers first: they name constants that windows.h defines as macros.
#include "shell/startup.h"

#include "platform/win32/win32_platform.h"
#include "platform/win32/window_procedures.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Never destroyed: the process ends in ExitProcess while windows still use them.
    auto* platform = new morvish::Win32Platform;
    auto* state = new morvish::ProcessState(*platform);
    morvish::bindWindowProcedures(*state);
    morvish::runProgram(*state);
}
