// Lets a registered message through the message filter that Windows puts in
// front of a program running with higher rights (Vista and later): without
// it, an elevated Morvish never hears the shell's "TaskbarCreated" and loses
// its icon when Explorer restarts.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace morvish {

// ChangeWindowMessageFilterEx for `window` (Windows 7 and later), else the
// process-wide ChangeWindowMessageFilter (Vista), each bound from user32 at
// run time; nothing on XP, which has no filter, nor for message 0.
void allowThroughMessageFilter(Platform& platform, WindowHandle window, std::uint32_t message);

}  // namespace morvish
