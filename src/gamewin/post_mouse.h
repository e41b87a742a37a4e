// Mouse input posted straight into a window's message queue: the real cursor
// does not move and the window need not be in front.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace morvish {

// button: 0/1 left, 2 right, 3 middle, 4 wheel forward, 5 wheel backward.
// action: 0/1 click, 2 double click, 3 press, 4 release.
// window 0 selects the desktop's icon view; an omitted coordinate comes from the cursor.
// Every message is posted; the result is the first refused post's, or success.
PostResult postMouse(Platform& platform, WindowHandle window, std::optional<std::int32_t> x = std::nullopt,
               std::optional<std::int32_t> y = std::nullopt, std::int32_t button = 0, std::int32_t action = 0);

// The cursor's screen position relative to the window's client origin (unchanged for window 0).
Point cursorInClient(Platform& platform, WindowHandle window);

// The screen position of the window's client (0, 0); the foreground window's for window 0.
Point clientOriginOnScreen(Platform& platform, WindowHandle window);

}  // namespace morvish
