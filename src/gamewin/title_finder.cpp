#include "gamewin/title_finder.h"

#include <algorithm>
#include <array>

#include "gamewin/fixed_text.h"
#include "gamewin/window_finder.h"
#include "platform/win32_values.h"

namespace morvish {

namespace {

std::u16string wideTitleOf(Platform& platform, WindowHandle window) {
    std::array<char16_t, kWindowTextBufferSize> buffer{};
    platform.getWindowTextW(window, buffer.data(), kWindowTextRequest);
    const char16_t* begin = buffer.data();
    return std::u16string(begin, std::find(begin, begin + kWindowTextLimit, u'\0'));
}

std::string ansiTitleOf(Platform& platform, WindowHandle window) {
    std::array<char, kWindowTextBufferSize> buffer{};
    platform.getWindowTextA(window, buffer.data(), kWindowTextRequest);
    return textOfField(buffer.data(), kWindowTextLimit);
}

bool titleMatches(Platform& platform, WindowHandle window, const std::u16string& wideFragment,
                  const std::string& byteFragment) {
    if (!wideFragment.empty() && wideTitleOf(platform, window).find(wideFragment) != std::u16string::npos) {
        return true;
    }
    return !byteFragment.empty() && findText(ansiTitleOf(platform, window), byteFragment) != -1;
}

}  // namespace

WindowHandle findWindowByTitle(Platform& platform, const std::u16string& wideFragment,
                               const std::string& byteFragment) {
    if (wideFragment.empty() && byteFragment.empty()) return kNoWindow;
    for (WindowHandle window = platform.getWindow(platform.getDesktopWindow(), win32::GW_CHILD); window != 0;
         window = platform.getWindow(window, win32::GW_HWNDNEXT)) {
        if (!platform.isWindowVisible(window)) continue;
        if (titleMatches(platform, window, wideFragment, byteFragment)) return window;
    }
    return kNoWindow;
}

}  // namespace morvish
