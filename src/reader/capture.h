// A window's current pixels as the bytes of a 24-bit BMP file.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/platform.h"

namespace morvish {

// Window 0 captures the whole primary screen; any other window is captured
// whole, frame and caption included, with (0, 0) at its outer top-left corner.
// Empty when nothing could be captured (not a window, no area, a failed
// conversion). Everything obtained from GDI is released on every path.
std::vector<std::uint8_t> captureWindow(Platform& platform, WindowHandle window);

// The same, with the window's outer rectangle as the caller measured it
// (GetWindowRect; none when it was refused, which captures nothing), so that a
// read asks for the rectangle once. Window 0 is still the whole screen. The
// capture is written into `storage` (an earlier capture's, whatever it holds)
// where its capacity allows: memory a process has not touched yet costs a
// fault a page, a few ms for a game window under Wine.
std::vector<std::uint8_t> captureWindow(Platform& platform, WindowHandle window, const std::optional<Rect>& outer,
                                        std::vector<std::uint8_t> storage = {});

}  // namespace morvish
