// The main window's icon in the notification area.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32_values.h"
#include "shell/process_state.h"

namespace morvish {

inline constexpr std::uint32_t kTrayIconId = 100;
inline constexpr std::uint32_t kTrayCallbackMessage = win32::WM_APP + 0x64;
inline constexpr std::size_t kTrayTipBytes = 62;

// Adds, changes or removes the window's notification-area icon. With icon data
// (the bytes of an icon file) that gives an icon, the icon is added, or the
// shown one replaced; without, a shown icon is removed. A replaced icon handle
// is destroyed. `tip` (ANSI bytes) is cut to its first 62 bytes.
void setTrayIcon(ProcessState& state, WindowHandle window, const std::vector<std::uint8_t>& iconData,
                 const std::string& tip);

// Adds the shown icon, with its tip, to a notification area that has come up
// anew and lost it (Explorer restarted). Nothing when no icon is shown.
void addTrayIconAgain(ProcessState& state);

inline constexpr std::uint32_t kBalloonTimeoutMs = 10000;

// Shows `text` as a balloon of the shown icon, through the wide call so that
// it reads right under any code page; the icon's own record is left as it is.
// Nothing when no icon is shown.
void showTrayBalloon(ProcessState& state, const std::u16string& text);

// The notification-area event's argument for the mouse message that the
// callback message carries: 1 for a left button release, 2 for a left double
// click, 3 for a right button release or a context menu request; nothing else.
std::optional<std::int32_t> trayAction(std::uint32_t mouseMessage);

}  // namespace morvish
