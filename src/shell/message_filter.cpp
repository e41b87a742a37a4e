#include "shell/message_filter.h"

#include "platform/win32_values.h"

namespace morvish {

void allowThroughMessageFilter(Platform& platform, WindowHandle window, std::uint32_t message) {
    if (message == 0) return;
    // user32 is in every process with windows: no load, no reference to release.
    const Handle user32 = platform.getModuleHandleW(u"user32.dll");
    if (user32 == 0) return;
    if (const ProcAddress perWindow = platform.getProcAddress(user32, "ChangeWindowMessageFilterEx")) {
        platform.changeWindowMessageFilterEx(perWindow, window, message, win32::MSGFLT_ALLOW);
    } else if (const ProcAddress perProcess = platform.getProcAddress(user32, "ChangeWindowMessageFilter")) {
        platform.changeWindowMessageFilter(perProcess, message, win32::MSGFLT_ADD);
    }
}

}  // namespace morvish
