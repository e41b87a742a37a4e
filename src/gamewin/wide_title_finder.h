// Finds the game window by its title as the window holds it (UTF-16), so that
// the game is found whatever the system's ANSI code page: GetWindowTextA turns
// the title into '?'s on a system that is not set to Simplified Chinese.
#pragma once

#include <string>

#include "platform/platform.h"

namespace morvish {

// 连连看角色, the game window's title fragment.
inline const std::u16string kGameTitleFragmentWide = u"连连看角色";

// The topmost visible top-level window whose title contains `fragment`, or -1
// (also for an empty fragment, without listing anything). A match begins on a
// UTF-16 unit, which is a character boundary for a fragment without surrogates.
// Titles are read as far as 254 units, like the byte finder's 254 bytes.
WindowHandle findWindowByWideTitle(Platform& platform, const std::u16string& fragment);

}  // namespace morvish
