// Finds the game window by its title in whichever form the game stores it, so
// that the game is found whatever the system's ANSI code page:
//   - a Unicode program's title read as UTF-16 (GetWindowTextW); GetWindowTextA
//     turns it into '?'s on a system not set to Simplified Chinese;
//   - a non-Unicode program's title stored as GBK bytes, which GetWindowTextA
//     gives back unchanged on any code page while GetWindowTextW reads them in
//     the local one (garbled on Western, Traditional Chinese or Japanese Windows).
#pragma once

#include <string>

#include "platform/platform.h"

namespace morvish {

// 连连看角色, the game window's title fragment.
inline const std::u16string kGameTitleFragmentWide = u"连连看角色";

// A window's title as GetWindowTextW reads it, at most 254 units.
std::u16string wideTitleOf(Platform& platform, WindowHandle window);

// A walk down the window list, topmost first, that stops at each visible
// top-level window whose title holds a fragment (as findWindowByTitle matches)
// and goes on only when asked: the game is usually the first such window, and
// then no window below it is looked at.
class TitleWalk {
public:
    TitleWalk(Platform& platform, const std::u16string& wideFragment, const std::string& byteFragment);

    // The next such window below the last one given, or -1 when none is left.
    WindowHandle next();

private:
    Platform& platform_;
    const std::u16string& wideFragment_;
    const std::string& byteFragment_;
    WindowHandle last_ = 0;  // 0: the walk has not started
    bool ended_ = false;
};

// One walk down the window list, topmost first: the first visible top-level
// window whose wide title contains `wideFragment` or whose ANSI title bytes
// contain `byteFragment` (matched as the byte finder's findText matches), or -1.
// An empty fragment matches nothing; with both empty nothing is listed.
// Titles are read as far as 254 units or bytes, like the byte finder's.
WindowHandle findWindowByTitle(Platform& platform, const std::u16string& wideFragment,
                               const std::string& byteFragment);

}  // namespace morvish
