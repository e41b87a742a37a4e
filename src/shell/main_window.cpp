/*
 * Builds the program's main window and answers its life-cycle events. createMainWindow registers
 * the main and timer classes, then creates the centred window, the browser box, the hidden timer
 * child and the group box with its label. It calls onWindowCreated before showing the window.
 * onWindowCreated attaches the skin, lets the taskbar-recreation message through the filter, puts
 * up the tray icon from the program's own icon resource, and registers Home with the label as
 * feedback control, so the label's replaced procedure turns the hotkey into onHotkey. A close only
 * hides the window; quitProgram ends the program.
 */
#include "shell/main_window.h"

#include <string>

#include "platform/utf16.h"
#include "shell/browser_box.h"
#include "shell/diagnostic_save.h"
#include "shell/home_answer.h"
#include "shell/hotkey.h"
#include "shell/message_filter.h"
#include "shell/program_end.h"
#include "shell/resource_ids.h"
#include "shell/skin_binding.h"
#include "shell/tray_icon.h"
#include "shell/tray_menu.h"

namespace morvish {

namespace {

// Control identifiers of the main window's children.
constexpr std::uintptr_t kTimerWindowId = 1002;
constexpr std::uintptr_t kGroupBoxId = 1003;
constexpr std::uintptr_t kLabelId = 1004;

// 分组框2 at (8, 7), 256 x 81; 标签1 at (64, 24) within it, 136 x 33.
constexpr Rect kGroupBoxPlace{8, 7, 8 + 256, 7 + 81};
constexpr Point kLabelInGroupBox{64, 24};
constexpr int kLabelWidth = 136;
constexpr int kLabelHeight = 33;

constexpr int kCaptionBufferSize = 256;

void registerWindowClasses(Platform& platform, Handle instance) {
    WindowClass mainClass;
    mainClass.procedure = WindowProcedure::MainWindow;
    mainClass.instance = instance;
    mainClass.icon = platform.loadIconW(instance, MORVISH_ICON);
    mainClass.cursor = platform.loadCursorW(0, win32::IDC_ARROW);
    // COLOR_BTNFACE + 1 is the Win32 way of giving a system colour as a class background.
    mainClass.background = win32::COLOR_BTNFACE + 1;
    mainClass.className = kMainWindowClass;
    platform.registerClassExW(mainClass);

    // The timer class has no icon, cursor or background because its window is never shown.
    WindowClass timerClass;
    timerClass.procedure = WindowProcedure::TimerWindow;
    timerClass.instance = instance;
    timerClass.className = kTimerWindowClass;
    platform.registerClassExW(timerClass);
}

void useGuiFont(Platform& platform, WindowHandle window) {
    const Handle font = platform.getStockObject(win32::DEFAULT_GUI_FONT);
    platform.sendMessageW(window, win32::WM_SETFONT, static_cast<std::uintptr_t>(font), 0);
}

WindowHandle createControl(ProcessState& state, const char16_t* className, const char16_t* text,
                           std::uint32_t style, Rect place, std::uintptr_t id) {
    // Every control is a child of main.window, so that handle must be set first; `place` is turned
    // from corners into width and height.
    return state.platform.createWindowExW(0, className, text, win32::WS_CHILD | style, place.left, place.top,
                                          place.right - place.left, place.bottom - place.top, state.main.window,
                                          id, state.main.instance);
}

// 时钟1: a hidden child window that owns the burst's platform timer.
bool createTimer(ProcessState& state) {
    // Rect{} makes a zero-size window; only its handle matters, since it is the window the burst
    // timer is armed on.
    state.solver.burstTimer.window = createControl(state, kTimerWindowClass, u"", 0, Rect{}, kTimerWindowId);
    return state.solver.burstTimer.window != 0;
}

// The label is a sibling of the group box on the main window, placed inside the
// box's frame; its procedure is put behind ours, which turns the feedback
// message of the hotkey into onHotkey.
bool createGroupBoxAndLabel(ProcessState& state) {
    Platform& platform = state.platform;
    MainWindow& main = state.main;
    main.groupBox = createControl(state, u"Button", u"使用说明：", win32::WS_VISIBLE | win32::BS_GROUPBOX,
                                  kGroupBoxPlace, kGroupBoxId);
    if (main.groupBox == 0) return false;
    useGuiFont(platform, main.groupBox);
    // The label's place is the box's corner plus its offset: (8+64, 7+24) = (72, 31), spanning to
    // (208, 64).
    const int left = kGroupBoxPlace.left + kLabelInGroupBox.x;
    const int top = kGroupBoxPlace.top + kLabelInGroupBox.y;
    main.label = createControl(state, u"Static", kInstructionText, win32::WS_VISIBLE | win32::SS_LEFT,
                               Rect{left, top, left + kLabelWidth, top + kLabelHeight}, kLabelId);
    if (main.label == 0) return false;
    main.labelText = kInstructionText;
    useGuiFont(platform, main.label);
    // The old procedure is kept because feedbackLabelMessage passes every other message on to it.
    // It must be in place before onWindowCreated registers the hotkey, since presses reach
    // onHotkey through it.
    main.labelPreviousProcedure = platform.setWindowLongPtrW(main.label, WindowProcedure::FeedbackLabel);
    return true;
}

std::string windowCaption(Platform& platform, WindowHandle window) {
    char buffer[kCaptionBufferSize] = {};
    // A length of zero or less gives an empty caption.
    const int length = platform.getWindowTextA(window, buffer, kCaptionBufferSize);
    return std::string(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

}  // namespace

Point centredOrigin(int screenWidth, int screenHeight) {
    // The free space is halved in integers: on a 1920 × 1080 screen the corner goes to
    // ((1920-279)/2, (1080-143)/2) = (820, 468).
    return Point{(screenWidth - kMainWindowWidth) / 2, (screenHeight - kMainWindowHeight) / 2};
}

std::vector<MenuItem> trayMenuItems() {
    // Item 2 gets no handler; numberMenuItems gives the items their command numbers.
    std::vector<MenuItem> items(4);
    items[0].text = "显示";
    items[0].onSelected = onShowSelected;
    items[1].text = "保存诊断信息";
    items[1].onSelected = onSaveDiagnosticsSelected;
    items[2].text = "-";
    items[3].text = "退出";
    items[3].onSelected = quitProgram;
    numberMenuItems(items);
    return items;
}

bool createMainWindow(ProcessState& state) {
    Platform& platform = state.platform;
    MainWindow& main = state.main;
    // nullptr gives the running executable's handle, the instance that every class and control is
    // registered under.
    main.instance = platform.getModuleHandleW(nullptr);
    registerWindowClasses(platform, main.instance);

    const Point origin = centredOrigin(platform.getSystemMetrics(win32::SM_CXSCREEN),
                                       platform.getSystemMetrics(win32::SM_CYSCREEN));
    // The caption is converted to UTF-16 for the wide call; the style lacks WS_VISIBLE, so the
    // window stays hidden until after onWindowCreated.
    const std::u16string caption = toUtf16(kMainWindowCaption);
    main.window = platform.createWindowExW(0, kMainWindowClass, caption.c_str(), kMainWindowStyle, origin.x,
                                           origin.y, kMainWindowWidth, kMainWindowHeight, 0, 0, main.instance);
    if (main.window == 0) return false;
    useGuiFont(platform, main.window);

    createBrowserBox(state, main.instance);
    main.trayMenu = trayMenuItems();  // hidden: the window has no menu bar
    // The timer window must exist before a hotkey can arm a burst, and the label before
    // onWindowCreated registers the hotkey with it as feedback control.
    if (!createTimer(state) || !createGroupBoxAndLabel(state)) return false;

    onWindowCreated(state);
    platform.showWindow(main.window, win32::SW_SHOW);
    return true;
}

void onWindowCreated(ProcessState& state) {
    skinAttachEx(state, "china.she", "");
    state.main.taskbarCreatedMessage = state.platform.registerWindowMessageW(u"TaskbarCreated");
    allowThroughMessageFilter(state.platform, state.main.window, state.main.taskbarCreatedMessage);
    setTrayIcon(state, state.main.window, readOwnIconFile(state), windowCaption(state.platform, state.main.window));
    // Modifier state 0 passes through hotkeyModifierFlags unchanged, so Home is registered without
    // modifiers; an identifier of 0 means the system refused.
    state.hotkeyId = registerHotkey(state, state.main.window, state.main.label, 0, kHomeKey);
    if (state.hotkeyId == 0) setLabelText(state, kHomeTakenText);
}

std::vector<std::uint8_t> readOwnIconFile(ProcessState& state) {
    Platform& platform = state.platform;
    const Handle instance = state.main.instance;
    const Handle resource = platform.findResourceW(instance, MORVISH_ICON_FILE, win32::RT_RCDATA);
    if (resource == 0) return {};
    const std::uint32_t size = platform.sizeofResource(instance, resource);
    const Handle loaded = platform.loadResource(instance, resource);
    // lockResource is called only on a loaded resource; a failure at any step gives an empty
    // vector.
    const std::uint8_t* bytes = loaded != 0 ? platform.lockResource(loaded) : nullptr;
    if (bytes == nullptr) return {};
    return std::vector<std::uint8_t>(bytes, bytes + size);
}

bool onCloseRequest(ProcessState& state) {
    // The window is hidden, not destroyed, so the program stays in the notification area.
    state.platform.showWindow(state.main.window, win32::SW_HIDE);
    return false;
}

void closeMainWindow(ProcessState& state) {
    const bool mayClose = onCloseRequest(state);
    if (!state.platform.isWindow(state.main.window)) return;
    if (!mayClose) return;
    state.platform.destroyWindow(state.main.window);
}

bool onQueryEndSession(ProcessState& state, bool defaultAnswer) {
    // A refusal passed in is kept, and the window is left as it is.
    if (!defaultAnswer) return false;
    onCloseRequest(state);
    return true;
}

void onEndSession(ProcessState& state, bool sessionEnds) {
    // When sessionEnds is false the log-off was cancelled, and the program keeps running.
    if (sessionEnds) quitProgram(state);
}

void onTaskbarCreated(ProcessState& state) { addTrayIconAgain(state); }

void onShowSelected(ProcessState& state) { state.platform.showWindow(state.main.window, win32::SW_SHOW); }

void quitProgram(ProcessState& state) {
    // Empty icon bytes and an empty tip remove the icon before endProgram, which does not return.
    setTrayIcon(state, state.main.window, {}, {});
    endProgram(state, 0);
}

bool preTranslateMessage(ProcessState& state, const Message& message) {
    // Only messages addressed to the main window itself are handled; keys typed into a child
    // control are left to that control.
    if (state.main.window == 0 || message.window != state.main.window) return false;
    if (message.message == win32::WM_KEYDOWN && message.wParam == win32::VK_ESCAPE) {
        // Esc goes through WM_CLOSE like the close button, so it too ends in onCloseRequest hiding
        // the window.
        state.platform.sendMessageW(state.main.window, win32::WM_CLOSE, 0, 0);
        return true;
    }
    // Ctrl+S arrives as the character TranslateMessage makes of it.
    if (message.message == win32::WM_CHAR && message.wParam == kCtrlSCharacter) {
        onSaveDiagnosticsSelected(state);
        return true;
    }
    return false;
}

}  // namespace morvish
