/*
 * Builds the tray context menu from state.main.trayMenu on each request and dispatches its
 * WM_COMMAND choices back to the items. numberMenuItems gives the identifiers that popupTrayMenu
 * puts into the menu and onMenuCommand matches; the popup is destroyed after tracking, so a choice
 * is found by identifier in the item list.
 */
#include "shell/tray_menu.h"

#include <string>

#include "platform/utf16.h"
#include "platform/win32_values.h"

namespace morvish {

namespace {

constexpr int kMenuOffsetFromCursor = 5;

void appendItem(Platform& platform, Handle popup, const MenuItem& item) {
    if (item.text == "-") {
        platform.appendMenuW(popup, win32::MF_SEPARATOR, item.commandId, nullptr);
        return;
    }
    std::uint32_t flags = win32::MF_STRING;
    if (item.disabled) flags |= win32::MF_GRAYED;
    if (item.checked) flags |= win32::MF_CHECKED;
    const std::u16string text = toUtf16(item.text);
    platform.appendMenuW(popup, flags, item.commandId, text.c_str());
}

}  // namespace

void numberMenuItems(std::vector<MenuItem>& items) {
    std::uint32_t next = kFirstMenuCommand;
    // Three items get 20000, 20001 and 20002; hidden items are numbered too, so identifiers stay
    // fixed when an item is shown or hidden.
    for (MenuItem& item : items) item.commandId = next++;
}

void popupTrayMenu(ProcessState& state, WindowHandle window, const std::vector<MenuItem>& menu) {
    Platform& platform = state.platform;
    const Handle popup = platform.createPopupMenu();
    for (const MenuItem& item : menu) {
        if (!item.hidden) appendItem(platform, popup, item);
    }
    Point cursor;
    platform.getCursorPos(cursor);
    // Making the window foreground before tracking and posting WM_NULL after it lets the menu
    // close when the user clicks elsewhere.
    platform.setForegroundWindow(window);
    platform.trackPopupMenu(popup, win32::TPM_RIGHTALIGN, cursor.x - kMenuOffsetFromCursor,
                            cursor.y - kMenuOffsetFromCursor, window);
    platform.postMessageA(window, win32::WM_NULL, 0, 0);
    platform.destroyMenu(popup);
}

void onTrayEvent(ProcessState& state, std::int32_t /*trayAction*/) {
    popupTrayMenu(state, state.main.window, state.main.trayMenu);
}

void onMenuCommand(ProcessState& state, std::uint32_t commandId) {
    if (commandId < kFirstMenuCommand || commandId >= kMenuCommandLimit) return;
    for (const MenuItem& item : state.main.trayMenu) {
        if (item.commandId != commandId) continue;
        if (item.onSelected != nullptr) item.onSelected(state);
        return;
    }
}

}  // namespace morvish
