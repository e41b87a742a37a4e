/*
 * Walks upward in Z-order from a window and collects the outer rectangles of visible windows that
 * overlap an area. It stops at the top of the list or after kWindowsAboveLimit steps.
 */
#include "gamewin/windows_above.h"

#include "platform/win32_values.h"

namespace morvish {

namespace {

// Edges are half-open: rectangles that only touch, such as a right edge of 100 against a left edge
// of 100, do not overlap.
bool overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

std::vector<Rect> windowsOver(Platform& platform, WindowHandle window, const Rect& area) {
    std::vector<Rect> over;
    WindowHandle above = platform.getWindow(window, win32::GW_HWNDPREV);
    for (std::size_t looked = 0; above != 0 && looked < kWindowsAboveLimit; ++looked) {
        Rect rect;
        if (platform.isWindowVisible(above) && platform.getWindowRect(above, rect) && overlap(rect, area)) {
            over.push_back(rect);
        }
        above = platform.getWindow(above, win32::GW_HWNDPREV);
    }
    return over;
}

}  // namespace morvish
