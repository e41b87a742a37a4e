/*
 * Finds a window's frame as its client origin's screen position minus its outer corner; a failed
 * query leaves the frame at zero.
 */
#include "reader/window_frame.h"

namespace morvish {

MeasuredWindow measureWindow(Platform& platform, WindowHandle window) {
    Rect outer;
    if (!platform.getWindowRect(window, outer)) return {};
    Point clientOrigin{0, 0};
    if (!platform.clientToScreen(window, clientOrigin)) return {outer, {}};
    return {outer, {std::int64_t{clientOrigin.x} - outer.left, std::int64_t{clientOrigin.y} - outer.top}};
}

}  // namespace morvish
