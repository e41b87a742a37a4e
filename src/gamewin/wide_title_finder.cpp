/*
 * Walks the desktop's top-level windows from the top of the Z-order and returns the first visible
 * one whose UTF-16 title contains the fragment, or the local kNoWindow of -1.
 */
#include "gamewin/wide_title_finder.h"

#include <algorithm>
#include <array>

#include "platform/win32_values.h"

namespace morvish {

namespace {

constexpr WindowHandle kNoWindow = -1;

// As the byte finder reads titles: 255 asked for, at most 254 kept.
constexpr int kTitleRequest = 255;
constexpr std::size_t kTitleLimit = 254;

std::u16string wideTitleOf(Platform& platform, WindowHandle window) {
    // The zero-filled buffer makes the search for a zero stop even if nothing is written, and at
    // most 254 units are kept: a title of 300 units yields its first 254.
    std::array<char16_t, 257> buffer{};
    platform.getWindowTextW(window, buffer.data(), kTitleRequest);
    const char16_t* begin = buffer.data();
    return std::u16string(begin, std::find(begin, begin + kTitleLimit, u'\0'));
}

}  // namespace

WindowHandle findWindowByWideTitle(Platform& platform, const std::u16string& fragment) {
    if (fragment.empty()) return kNoWindow;
    for (WindowHandle window = platform.getWindow(platform.getDesktopWindow(), win32::GW_CHILD); window != 0;
         window = platform.getWindow(window, win32::GW_HWNDNEXT)) {
        if (!platform.isWindowVisible(window)) continue;
        if (wideTitleOf(platform, window).find(fragment) != std::u16string::npos) return window;
    }
    return kNoWindow;
}

}  // namespace morvish
