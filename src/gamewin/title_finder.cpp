/*
 * Finds visible top-level windows whose title holds a fragment, trying the UTF-16 title first and
 * then the ANSI bytes. TitleWalk resumes from the last window it returned, so each call to next()
 * continues down the Z-order. Once it runs off the end, or is built with both fragments empty, it
 * answers kNoWindow for good. findWindowByTitle is one walk, taken for its first answer.
 */
#include "gamewin/title_finder.h"

#include <algorithm>
#include <array>

#include "gamewin/fixed_text.h"
#include "gamewin/window_finder.h"
#include "platform/win32_values.h"

namespace morvish {

namespace {

std::string ansiTitleOf(Platform& platform, WindowHandle window) {
    std::array<char, kWindowTextBufferSize> buffer{};
    platform.getWindowTextA(window, buffer.data(), kWindowTextRequest);
    return textOfField(buffer.data(), kWindowTextLimit);
}

bool titleMatches(Platform& platform, WindowHandle window, const std::u16string& wideFragment,
                  const std::string& byteFragment) {
    // The wide title is read only for a non-empty wide fragment, and the ANSI title only when that
    // test fails. The guards keep an empty fragment from matching, whereas findText alone finds an
    // empty fragment in any non-empty text.
    if (!wideFragment.empty() && wideTitleOf(platform, window).find(wideFragment) != std::u16string::npos) {
        return true;
    }
    return !byteFragment.empty() && findText(ansiTitleOf(platform, window), byteFragment) != -1;
}

}  // namespace

std::u16string wideTitleOf(Platform& platform, WindowHandle window) {
    std::array<char16_t, kWindowTextBufferSize> buffer{};
    platform.getWindowTextW(window, buffer.data(), kWindowTextRequest);
    const char16_t* begin = buffer.data();
    return std::u16string(begin, std::find(begin, begin + kWindowTextLimit, u'\0'));
}

TitleWalk::TitleWalk(Platform& platform, const std::u16string& wideFragment, const std::string& byteFragment)
    : platform_(platform), wideFragment_(wideFragment), byteFragment_(byteFragment) {
    ended_ = wideFragment.empty() && byteFragment.empty();
}

WindowHandle TitleWalk::next() {
    if (ended_) return kNoWindow;
    // With last_ at 0 the walk starts at the desktop's first child, the topmost top-level window;
    // otherwise it starts at the window just below the one last returned.
    WindowHandle window = last_ == 0 ? platform_.getWindow(platform_.getDesktopWindow(), win32::GW_CHILD)
                                     : platform_.getWindow(last_, win32::GW_HWNDNEXT);
    for (; window != 0; window = platform_.getWindow(window, win32::GW_HWNDNEXT)) {
        if (!platform_.isWindowVisible(window)) continue;
        if (titleMatches(platform_, window, wideFragment_, byteFragment_)) {
            last_ = window;
            return window;
        }
    }
    // Marking the end keeps later calls from starting again at the top of the list.
    ended_ = true;
    return kNoWindow;
}

WindowHandle findWindowByTitle(Platform& platform, const std::u16string& wideFragment,
                               const std::string& byteFragment) {
    return TitleWalk(platform, wideFragment, byteFragment).next();
}

}  // namespace morvish
