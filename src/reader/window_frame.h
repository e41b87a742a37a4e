// How far a window's client area lies from its outer top-left corner: the
// width of the left border and the height of the caption and top border.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace morvish {

// (0, 0) for a window without frame or caption, (3, 22) for the classic fixed
// frame, (8, 31) for a resizable one on Windows 10. Wide enough for the
// difference of any two screen positions.
struct WindowFrame {
    std::int64_t x = 0;
    std::int64_t y = 0;

    bool frameless() const { return x == 0 && y == 0; }
};

// A window's outer rectangle and its frame, measured together so that a read
// asks for the rectangle once: the capture takes the same rectangle.
struct MeasuredWindow {
    std::optional<Rect> outer;  // none: GetWindowRect refused (no window, one that has gone, the screen)
    WindowFrame frame;
};

// The window as it is now: its outer rectangle (GetWindowRect) and the screen
// position of its client point (0, 0) (ClientToScreen). A window that answers
// neither counts as frameless.
MeasuredWindow measureWindow(Platform& platform, WindowHandle window);

}  // namespace morvish
