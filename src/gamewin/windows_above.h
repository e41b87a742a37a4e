// The windows that lie over another one: what a capture of that window shows
// in its place where the system draws no window for itself (Wine, and Windows
// without desktop composition).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/platform.h"

namespace morvish {

// Windows above it looked at, at most: a desktop has a few dozen top-level
// windows, and a walk that never ends (a list changing under it) must stop.
inline constexpr std::size_t kWindowsAboveLimit = 512;

// The outer rectangles (screen coordinates) of the visible top-level windows
// above `window` in Z-order that overlap `area`, nearest first.
std::vector<Rect> windowsOver(Platform& platform, WindowHandle window, const Rect& area);

}  // namespace morvish
