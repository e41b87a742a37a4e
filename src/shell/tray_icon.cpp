/*
 * Keeps the main window's one notification-area icon in step with state.main: setTrayIcon adds,
 * modifies or deletes it and remembers its handle and tip, addTrayIconAgain sends these again
 * after the notification area comes up anew, and showTrayBalloon modifies only the balloon fields.
 * Every record here uses kTrayIconId, so all calls address the same icon.
 */
#include "shell/tray_icon.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/utf16.h"
#include "shell/icon_file.h"
#include "shell/main_window.h"

namespace morvish {

namespace {

constexpr std::uint32_t kIconRecordFlags = win32::NIF_MESSAGE | win32::NIF_ICON | win32::NIF_TIP;

NotifyIconData iconRecord(WindowHandle window, const std::string& tip) {
    NotifyIconData record;
    record.window = window;
    record.id = kTrayIconId;
    // A tip longer than kTrayTipBytes is cut: 70 bytes keep the first 62.
    std::memcpy(record.tip, tip.data(), std::min(tip.size(), kTrayTipBytes));
    return record;
}

void showIcon(Platform& platform, NotifyIconData record, Handle icon, std::uint32_t how) {
    record.flags = kIconRecordFlags;
    record.icon = icon;
    record.callbackMessage = kTrayCallbackMessage;
    platform.shell_NotifyIconA(how, record);
}

}  // namespace

void setTrayIcon(ProcessState& state, WindowHandle window, const std::vector<std::uint8_t>& iconData,
                 const std::string& tip) {
    Platform& platform = state.platform;
    const Handle newIcon = iconData.empty() ? 0 : makeIconFromFile(platform, iconData);
    const NotifyIconData record = iconRecord(window, tip);
    const Handle shownIcon = state.main.trayIcon;
    if (shownIcon != 0) {
        if (newIcon != 0) {
            showIcon(platform, record, newIcon, win32::NIM_MODIFY);
        } else {
            platform.shell_NotifyIconA(win32::NIM_DELETE, record);
        }
        // The old handle is destroyed only after the shell was told of the new icon or the
        // deletion, so the shell is not left showing a destroyed handle.
        platform.destroyIcon(shownIcon);
    } else if (newIcon != 0) {
        showIcon(platform, record, newIcon, win32::NIM_ADD);
    }
    state.main.trayIcon = newIcon;
    // With no icon shown the tip is dropped, so addTrayIconAgain has nothing stale to send.
    state.main.trayTip = newIcon != 0 ? tip : std::string();
}

void addTrayIconAgain(ProcessState& state) {
    if (state.main.trayIcon == 0) return;
    // The stored handle and tip go out with NIM_ADD, since the new notification area knows no
    // icon.
    showIcon(state.platform, iconRecord(state.main.window, state.main.trayTip), state.main.trayIcon, win32::NIM_ADD);
}

void showTrayBalloon(ProcessState& state, const std::u16string& text) {
    if (state.main.trayIcon == 0) return;
    NotifyIconDataW record;
    record.window = state.main.window;
    record.id = kTrayIconId;
    record.flags = win32::NIF_INFO;
    text.copy(record.info, std::size(record.info) - 1);
    record.timeout = kBalloonTimeoutMs;
    const std::u16string title = toUtf16(kMainWindowCaption);
    title.copy(record.infoTitle, std::size(record.infoTitle) - 1);
    record.infoFlags = win32::NIIF_INFO;
    state.platform.shell_NotifyIconW(win32::NIM_MODIFY, record);
}

std::optional<std::int32_t> trayAction(std::uint32_t mouseMessage) {
    switch (mouseMessage) {
        case win32::WM_LBUTTONUP: return 1;
        case win32::WM_LBUTTONDBLCLK: return 2;
        case win32::WM_RBUTTONUP: return 3;
        case win32::WM_CONTEXTMENU: return 3;
        default: return std::nullopt;
    }
}

}  // namespace morvish
