// The menu "托盘菜单" as a context menu of the notification-area icon, and the
// dispatch of its commands.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/process_state.h"

namespace morvish {

// Menu items carry command identifiers from 20000 up; WM_COMMAND identifiers in
// [20000, 57600) are menu commands.
inline constexpr std::uint32_t kFirstMenuCommand = 20000;
inline constexpr std::uint32_t kMenuCommandLimit = 57600;

// Gives the items their command identifiers, 20000 upward in menu order.
void numberMenuItems(std::vector<MenuItem>& items);

// Shows the menu's items as a context menu at the mouse cursor: hidden items
// are left out, "-" becomes a separator. A choice arrives later as WM_COMMAND.
void popupTrayMenu(ProcessState& state, WindowHandle window, const std::vector<MenuItem>& menu);

// The notification-area event: the tray menu, whatever the action.
void onTrayEvent(ProcessState& state, std::int32_t trayAction);

// WM_COMMAND at the main window: raises the selected event of the tray menu
// item with that identifier; other identifiers do nothing.
void onMenuCommand(ProcessState& state, std::uint32_t commandId);

}  // namespace morvish
