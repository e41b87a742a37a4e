// Placeholder entry point until the application shell lands: it builds the
// platform and exits cleanly.
#include <windows.h>

#include "platform/win32/win32_platform.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    morvish::Win32Platform platform;
    return 0;
}
