// The main window "Zeredire4.6": its creation with its controls, hiding
// instead of closing, log-off and shutdown, and the two tray menu commands.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32_values.h"
#include "shell/process_state.h"

namespace morvish {

inline constexpr char16_t kMainWindowClass[] = u"MorvishMainWindow";
inline constexpr char16_t kTimerWindowClass[] = u"MorvishTimer";
inline constexpr char kMainWindowCaption[] = "Zeredire4.6";
inline constexpr int kMainWindowWidth = 279;   // outer size
inline constexpr int kMainWindowHeight = 143;
// A fixed single border with title bar and system menu; no minimise or maximise button.
inline constexpr std::uint32_t kMainWindowStyle = win32::WS_CAPTION | win32::WS_SYSMENU | win32::WS_CLIPCHILDREN;

// Where the window's outer top-left corner goes to centre it on a screen.
Point centredOrigin(int screenWidth, int screenHeight);

// The items of "托盘菜单": "显示", a separator, "退出", numbered from 20000.
std::vector<MenuItem> trayMenuItems();

// Creates the window, hidden, and its controls; raises onWindowCreated; shows
// the window. False when the window or one of the controls the program needs
// cannot be created (the browser box may be missing its browser control).
bool createMainWindow(ProcessState& state);

// What the label says when Home could not be registered: the usual
// instruction would promise a key that does nothing.
inline constexpr char16_t kHomeTakenText[] = u"Home键已被其他程序占用，无法瞬连";

// Attaches the skin engine, puts the icon into the notification area with the
// caption as its tip, and registers Home as the hotkey; when Home is taken,
// the label says so.
void onWindowCreated(ProcessState& state);

// The bytes of the program's own icon file, empty when it has none.
std::vector<std::uint8_t> readOwnIconFile(ProcessState& state);

// May the window be closed? It is hidden instead: always false.
bool onCloseRequest(ProcessState& state);

// WM_CLOSE (close button, system menu, Alt+F4, Esc): the window is destroyed
// only when onCloseRequest allows it and the window still exists.
void closeMainWindow(ProcessState& state);

// WM_QUERYENDSESSION: false when the window procedure's default answer is
// false; otherwise the window is hidden as on a close, and the log-off or
// shutdown may go ahead: a hidden tray program must not hold the session up.
bool onQueryEndSession(ProcessState& state, bool defaultAnswer);

// WM_ENDSESSION: when the session does end, the program ends as on "退出"
// (icon removed, exit clean-up, skin engine and OLE released); otherwise nothing.
void onEndSession(ProcessState& state, bool sessionEnds);

// The shell's "TaskbarCreated": the notification-area icon is added again.
void onTaskbarCreated(ProcessState& state);

// "显示".
void onShowSelected(ProcessState& state);

// "退出" and WM_DESTROY: removes the notification-area icon and ends with code 0.
[[noreturn]] void quitProgram(ProcessState& state);

// Ctrl+S as the character TranslateMessage makes of it (WM_CHAR).
inline constexpr std::uintptr_t kCtrlSCharacter = 0x13;

// The window's key pre-processing in the message loop: Esc pressed on the main
// window asks to close it; Ctrl+S saves the diagnostic report. True when the
// message was taken.
bool preTranslateMessage(ProcessState& state, const Message& message);

}  // namespace morvish
