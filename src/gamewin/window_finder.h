// Picks one top-level window by its process name, class name and a title fragment.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace morvish {

// What the finders answer when no window matches.
inline constexpr WindowHandle kNoWindow = -1;

// 连连看角色, the game window's title fragment, in GBK.
inline const std::string kGameTitleFragment = "\xC1\xAC\xC1\xAC\xBF\xB4\xBD\xC7\xC9\xAB";

// The topmost visible top-level window that passes every non-empty filter, or -1.
// With all three filters empty it returns -1 without listing anything.
WindowHandle findWindowHandle(Platform& platform, const std::string& processName = {},
                              const std::string& className = {}, const std::string& titleFragment = {});

// 1-based byte position of the first occurrence of `fragment` in `text`, or -1.
// Matches begin only on character boundaries: a byte of 0x80 or above opens a
// two-byte character.
std::int32_t findText(const std::string& text, const std::string& fragment);

}  // namespace morvish
