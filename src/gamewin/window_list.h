// The desktop's top-level windows in Z-order, taken afresh at every call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace morvish {

struct WindowInfo {
    WindowHandle handle = 0;
    std::uint32_t processId = 0;
    std::uint32_t threadId = 0;
    std::string className;  // ANSI bytes, at most 254
    std::string title;      // ANSI bytes, at most 254
};

// Replaces `list` with the top-level windows, topmost first, and returns their count.
std::size_t listWindows(Platform& platform, std::vector<WindowInfo>& list, bool visibleOnly = true);

}  // namespace morvish
