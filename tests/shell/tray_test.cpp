// The notification-area icon, its callback, the tray menu and the menu commands.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32_values.h"
#include "shell/main_window.h"
#include "shell/tray_icon.h"
#include "shell/tray_menu.h"
#include "shell/window_events.h"
#include "shell_test_support.h"
#include "support/in_order.h"

namespace morvish {
namespace {

using shell_test::exitCodeOf;
using shell_test::ShellTest;

// Marks a case with no Shell_NotifyIconA call; it is none of the NIM_ values compared against.
constexpr std::uint32_t kNoMessage = 0xFFFFFFFFu;

// A main window with its tray menu, as after creation, without the rest of start-up.
class TrayTest : public ShellTest {
protected:
    // One fake window stands in for the main window and gets the tray menu that start-up would
    // give it; nothing else of start-up runs.
    TrayTest() {
        fake::FakeWindow window;
        window.title = "Zeredire4.6";
        state.main.window = platform.addWindow(window);
        state.main.trayMenu = trayMenuItems();
    }

    // Puts an icon into the notification area the way start-up does.
    Handle showIcon() {
        // Clearing the call log and the recorded notify calls afterwards leaves each test only the
        // calls it makes itself; the returned handle is the icon now shown.
        setTrayIcon(state, state.main.window, shell_test::programIconFile(), "Zeredire4.6");
        platform.calls.clear();
        platform.notifyIconCalls.clear();
        return state.main.trayIcon;
    }
};

// --- the state machine of setTrayIcon

enum class IconData { None, GivesAnIcon, GivesNoIcon };

// iconShown says whether an icon is shown before the call and data what the new bytes give.
// expectedMessage is the single NIM_ code sent, and newIconShown says whether an icon is shown
// afterwards.
struct TrayIconCase {
    std::string name;
    bool iconShown;
    IconData data;
    std::uint32_t expectedMessage;  // kNoMessage: no Shell_NotifyIconA call
    bool newIconShown;
};

class TrayIconStates : public TrayTest, public ::testing::WithParamInterface<TrayIconCase> {};

TEST_P(TrayIconStates, AddsModifiesOrDeletesAndDestroysTheReplacedIcon) {
    const TrayIconCase& c = GetParam();
    // 0 stands for no icon shown, as it does in state.main.trayIcon.
    const Handle oldIcon = c.iconShown ? showIcon() : 0;
    std::vector<std::uint8_t> data;
    if (c.data != IconData::None) data = shell_test::programIconFile();
    // With both widths refused, the bytes form an icon file yet give no icon.
    if (c.data == IconData::GivesNoIcon) platform.refusedIconWidths = {16, 32};

    setTrayIcon(state, state.main.window, data, "Zeredire4.6");

    if (c.expectedMessage == kNoMessage) {
        EXPECT_TRUE(platform.notifyIconCalls.empty());
    } else {
        ASSERT_EQ(platform.notifyIconCalls.size(), 1u);
        EXPECT_EQ(platform.notifyIconCalls[0].message, c.expectedMessage);
    }
    // A previously shown icon is destroyed exactly once whatever replaces it, on NIM_MODIFY as
    // well as NIM_DELETE.
    if (oldIcon != 0) {
        EXPECT_EQ(platform.liveIcons.count(oldIcon), 0u) << "the replaced icon is destroyed";
        EXPECT_EQ(platform.countCalls("DestroyIcon"), 1u);
    } else {
        EXPECT_EQ(platform.countCalls("DestroyIcon"), 0u);
    }
    // Afterwards exactly one icon handle is alive when an icon is shown and none otherwise, so a
    // failed replacement leaves no handle behind.
    EXPECT_EQ(state.main.trayIcon != 0, c.newIconShown);
    EXPECT_EQ(platform.trayIcons.size(), c.newIconShown ? 1u : 0u);
    EXPECT_EQ(platform.liveIcons.size(), c.newIconShown ? 1u : 0u) << "no icon handle is left behind";
    if (c.newIconShown) {
        EXPECT_EQ(platform.trayIcons.begin()->second.icon, state.main.trayIcon);
    }
}

// With no icon shown, a usable icon gives NIM_ADD and anything else sends nothing. With an icon
// shown, a usable icon gives NIM_MODIFY, while no data or unusable data both remove it with
// NIM_DELETE.
INSTANTIATE_TEST_SUITE_P(
    TrayIcon, TrayIconStates,
    ::testing::Values(TrayIconCase{"NoneShownAndAnIcon", false, IconData::GivesAnIcon, win32::NIM_ADD, true},
                      TrayIconCase{"NoneShownAndNoData", false, IconData::None, kNoMessage, false},
                      TrayIconCase{"NoneShownAndUnusableData", false, IconData::GivesNoIcon, kNoMessage, false},
                      TrayIconCase{"ShownAndAnIcon", true, IconData::GivesAnIcon, win32::NIM_MODIFY, true},
                      TrayIconCase{"ShownAndNoData", true, IconData::None, win32::NIM_DELETE, false},
                      TrayIconCase{"ShownAndUnusableData", true, IconData::GivesNoIcon, win32::NIM_DELETE, false}),
    [](const auto& info) { return info.param.name; });

// A first icon goes out as one record whose icon is the handle kept in state.main.trayIcon and
// whose tip is the text passed.
TEST_F(TrayTest, TheIconRecordNamesTheWindowIconTipAndCallbackMessage) {
    setTrayIcon(state, state.main.window, shell_test::programIconFile(), "Zeredire4.6");
    ASSERT_EQ(platform.notifyIconCalls.size(), 1u);
    const NotifyIconData& record = platform.notifyIconCalls[0].data;
    EXPECT_EQ(record.window, state.main.window);
    EXPECT_EQ(record.id, 100u);
    EXPECT_EQ(record.flags, 7u);
    EXPECT_EQ(record.callbackMessage, 0x8064u);
    EXPECT_EQ(record.icon, state.main.trayIcon);
    EXPECT_STREQ(record.tip, "Zeredire4.6");
}

// A 70-byte tip is cut to 62 bytes, with bytes 62 and 63 both zero.
TEST_F(TrayTest, TheTipKeepsItsFirstSixtyTwoBytes) {
    const std::string longTip(70, 'x');
    setTrayIcon(state, state.main.window, shell_test::programIconFile(), longTip);
    ASSERT_EQ(platform.notifyIconCalls.size(), 1u);
    const NotifyIconData& record = platform.notifyIconCalls[0].data;
    EXPECT_EQ(std::string(record.tip), std::string(62, 'x'));
    EXPECT_EQ(record.tip[62], '\0');
    EXPECT_EQ(record.tip[63], '\0');
}

// --- the callback

struct TrayActionCase {
    std::uint32_t mouseMessage;
    // Empty when the mouse message leads to no action.
    std::optional<std::int32_t> action;
};

// Left release gives 1 and left double-click 2, while right release and the context menu both give
// 3. Presses, moves, the middle button, the wheel, a right double-click and 0 give nothing.
TEST(TrayAction, MapsReleasesDoubleClicksAndContextMenusAndNothingElse) {
    const std::vector<TrayActionCase> cases = {
        {win32::WM_LBUTTONUP, 1},      {win32::WM_LBUTTONDBLCLK, 2}, {win32::WM_RBUTTONUP, 3},
        {win32::WM_CONTEXTMENU, 3},    {win32::WM_MOUSEMOVE, {}},    {win32::WM_LBUTTONDOWN, {}},
        {win32::WM_RBUTTONDOWN, {}},   {win32::WM_RBUTTONDBLCLK, {}}, {win32::WM_MBUTTONDOWN, {}},
        {win32::WM_MBUTTONUP, {}},     {win32::WM_MBUTTONDBLCLK, {}}, {win32::WM_MOUSEWHEEL, {}},
        {0, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(trayAction(c.mouseMessage), c.action) << "message " << c.mouseMessage;
}

TEST_F(TrayTest, MovingOrPressingOverTheIconOpensNoMenu) {
    // Messages that trayAction maps to nothing must not build a menu.
    for (const std::uint32_t message : {win32::WM_MOUSEMOVE, win32::WM_LBUTTONDOWN, win32::WM_RBUTTONDOWN}) {
        onMainWindowTrayCallback(state, message);
    }
    EXPECT_EQ(platform.countCalls("CreatePopupMenu"), 0u);
    EXPECT_EQ(platform.countCalls("TrackPopupMenu"), 0u);
}

TEST_F(TrayTest, AClickOpensTheMenuLeftOfAndAboveTheCursorOnTheForegroundWindow) {
    // The menu is tracked 5 pixels left of and above the cursor, so 900,700 gives 895,695, and it
    // is right-aligned at that point.
    platform.cursor = {900, 700};
    onMainWindowTrayCallback(state, win32::WM_LBUTTONUP);

    // The menu is built with one AppendMenuW per visible item. The cursor is then read and the
    // main window brought to the foreground, and only then is the menu tracked and destroyed.
    EXPECT_EQ(callsAmong({"CreatePopupMenu", "AppendMenuW", "GetCursorPos", "SetForegroundWindow", "TrackPopupMenu",
                          "DestroyMenu"}),
              (std::vector<std::string>{"CreatePopupMenu", "AppendMenuW", "AppendMenuW", "AppendMenuW",
                                        "AppendMenuW", "GetCursorPos", "SetForegroundWindow", "TrackPopupMenu", "DestroyMenu"}));
    const WindowHandle main = state.main.window;
    EXPECT_EQ(firstCall("SetForegroundWindow")->args, (std::vector<std::intptr_t>{main}));
    const auto* track = firstCall("TrackPopupMenu");
    EXPECT_EQ(track->args[1], static_cast<std::intptr_t>(win32::TPM_RIGHTALIGN));
    EXPECT_EQ(track->args[2], 895);
    EXPECT_EQ(track->args[3], 695);
    EXPECT_EQ(track->args[4], main);
    // The WM_NULL after the menu closes, before the menu goes.
    ASSERT_EQ(platform.posted.size(), 1u);
    EXPECT_EQ(platform.posted[0], (fake::PostedMessage{main, win32::WM_NULL, 0, 0}));
    // No menu handle outlives the call.
    EXPECT_TRUE(platform.liveMenus.empty());

    // trayMenuItems gives four items, and each identifier is 20000 plus the item's position. The
    // separator at position 2 therefore takes up 20002 without its id being checked.
    ASSERT_EQ(platform.trackedMenu.size(), 4u);
    EXPECT_EQ(platform.trackedMenu[0].text, "显示");
    EXPECT_EQ(platform.trackedMenu[0].flags, win32::MF_STRING);
    EXPECT_EQ(platform.trackedMenu[0].id, 20000u);
    EXPECT_EQ(platform.trackedMenu[1].text, "保存诊断信息");
    EXPECT_EQ(platform.trackedMenu[1].flags, win32::MF_STRING);
    EXPECT_EQ(platform.trackedMenu[1].id, 20001u);
    EXPECT_EQ(platform.trackedMenu[2].flags, win32::MF_SEPARATOR);
    EXPECT_EQ(platform.trackedMenu[3].text, "退出");
    EXPECT_EQ(platform.trackedMenu[3].flags, win32::MF_STRING);
    EXPECT_EQ(platform.trackedMenu[3].id, 20003u);
}

// All four action messages reach the same four-item menu, each opening it once.
TEST_F(TrayTest, EveryTrayActionOpensTheSameMenu) {
    for (const std::uint32_t message :
         {win32::WM_LBUTTONUP, win32::WM_LBUTTONDBLCLK, win32::WM_RBUTTONUP, win32::WM_CONTEXTMENU}) {
        platform.trackedMenu.clear();
        onMainWindowTrayCallback(state, message);
        EXPECT_EQ(platform.trackedMenu.size(), 4u) << "message " << message;
    }
    EXPECT_EQ(platform.countCalls("TrackPopupMenu"), 4u);
}

TEST_F(TrayTest, HiddenItemsAreLeftOutAndDisabledOrTickedItemsSaySo) {
    // numberMenuItems gives the items their identifiers before the popup, so the hidden second
    // item takes up 20001 although it is not shown.
    std::vector<MenuItem> menu(4);
    menu[0].text = "甲";
    menu[1].text = "乙";
    menu[1].hidden = true;
    menu[2].text = "丙";
    menu[2].disabled = true;
    menu[3].text = "丁";
    menu[3].checked = true;
    numberMenuItems(menu);
    popupTrayMenu(state, state.main.window, menu);

    ASSERT_EQ(platform.trackedMenu.size(), 3u);
    EXPECT_EQ(platform.trackedMenu[0].text, "甲");
    EXPECT_EQ(platform.trackedMenu[1].text, "丙");
    EXPECT_EQ(platform.trackedMenu[1].flags, win32::MF_STRING | win32::MF_GRAYED);
    EXPECT_EQ(platform.trackedMenu[1].id, 20002u) << "identifiers map back to the items, hidden ones included";
    EXPECT_EQ(platform.trackedMenu[2].flags, win32::MF_STRING | win32::MF_CHECKED);
}

// --- the menu commands

TEST_F(TrayTest, ShowShowsTheWindow) {
    // The window is hidden first, so that showing it changes the fake's window state.
    platform.window(state.main.window).visible = false;
    onMainWindowCommand(state, 20000);
    EXPECT_EQ(firstCall("ShowWindow")->args, (std::vector<std::intptr_t>{state.main.window, win32::SW_SHOW}));
    EXPECT_TRUE(platform.window(state.main.window).visible);
}

TEST_F(TrayTest, QuitRemovesTheIconAndEndsWithCodeZeroAfterTheCleanUp) {
    // An icon is shown, the state allocated and the clean-up slot filled as start-up would fill
    // it, so the quit path has something to remove and free.
    const Handle icon = showIcon();
    initProcessState(state);
    state.exitCleanup = exitCleanup;

    // The quit command ends the process with 0, after removing the icon with NIM_DELETE,
    // destroying its handle and running the clean-up.
    EXPECT_EQ(exitCodeOf([&] { onMainWindowCommand(state, 20003); }), 0u);
    ASSERT_EQ(platform.notifyIconCalls.size(), 1u);
    EXPECT_EQ(platform.notifyIconCalls[0].message, win32::NIM_DELETE);
    EXPECT_TRUE(platform.trayIcons.empty());
    EXPECT_EQ(platform.liveIcons.count(icon), 0u);
    EXPECT_TRUE(synthetic::calledBefore(platform, "Shell_NotifyIconA", "ExitProcess"));
    EXPECT_EQ(state.reader.screenImage, nullptr) << "the exit clean-up ran";
    EXPECT_EQ(state.solver.board, nullptr);
}

TEST_F(TrayTest, OtherCommandIdentifiersDoNothing) {
    // Neighbours of the menu identifiers, the separator's 20002 and unrelated values neither end
    // the process, show the window nor touch the icon.
    for (const std::uint32_t id : {19999u, 20002u, 20004u, 57599u, 57600u, 1003u, 0u}) {
        EXPECT_FALSE(exitCodeOf([&] { onMainWindowCommand(state, id); }).has_value()) << "command " << id;
    }
    EXPECT_EQ(platform.countCalls("ShowWindow"), 0u);
    EXPECT_EQ(platform.countCalls("Shell_NotifyIconA"), 0u);
}

// --- the notification area coming up anew (Explorer restarted)

class TaskbarCreatedTest : public ShellTest {
protected:
    // A real main-window creation, which shows the tray icon and registers the TaskbarCreated
    // message.
    void start() {
        state.programDirectory = shell_test::kProgramDirectory;
        initProcessState(state);
        ASSERT_TRUE(createMainWindow(state));
    }

    // at throws if the message was never registered.
    std::uint32_t taskbarCreated() const { return platform.registeredMessages.at("TaskbarCreated"); }
};

TEST_F(TaskbarCreatedTest, TheIconIsAddedAgainWithItsTipWhenTheShellSaysSo) {
    start();
    const NotifyIconData shown = platform.trayIcons.begin()->second;
    ASSERT_TRUE(isTaskbarCreatedMessage(state, taskbarCreated()));

    // The fake's icons and calls are cleared here, so that the handler's NIM_ADD is the first call
    // seen.
    platform.trayIcons.clear();  // the shell restarted: its notification area starts empty
    platform.calls.clear();
    // The handler adds the kept icon again with NIM_ADD and the same window, id, flags and tip,
    // without making a new icon from the file.
    onMainWindowTaskbarCreated(state);

    ASSERT_EQ(platform.trayIcons.size(), 1u);
    const NotifyIconData& again = platform.trayIcons.begin()->second;
    EXPECT_EQ(again.window, state.main.window);
    EXPECT_EQ(again.id, shown.id);
    EXPECT_EQ(again.icon, state.main.trayIcon) << "the icon still shown, not a new one";
    EXPECT_EQ(again.callbackMessage, kTrayCallbackMessage);
    EXPECT_EQ(again.flags, shown.flags);
    EXPECT_STREQ(again.tip, "Zeredire4.6");
    EXPECT_EQ(firstCall("Shell_NotifyIconA")->args[0], static_cast<std::intptr_t>(win32::NIM_ADD));
    EXPECT_EQ(platform.countCalls("CreateIconFromResourceEx"), 0u);

    // The menu still opens from the icon that came back.
    onMainWindowTrayCallback(state, win32::WM_RBUTTONUP);
    EXPECT_EQ(platform.countCalls("TrackPopupMenu"), 1u);
}

TEST_F(TaskbarCreatedTest, WithoutAShownIconNothingIsAdded) {
    platform.rcdataResources.clear();  // no icon file: no icon was ever shown
    start();
    platform.calls.clear();
    // With no icon kept, the handler has nothing to add.
    onMainWindowTaskbarCreated(state);
    EXPECT_EQ(platform.countCalls("Shell_NotifyIconA"), 0u);
    EXPECT_TRUE(platform.trayIcons.empty());
}

TEST_F(TaskbarCreatedTest, OnlyTheRegisteredMessageCounts) {
    start();
    // Neither the tray callback message nor WM_NULL is taken for the registered message.
    EXPECT_FALSE(isTaskbarCreatedMessage(state, kTrayCallbackMessage));
    EXPECT_FALSE(isTaskbarCreatedMessage(state, win32::WM_NULL));

}

TEST_F(TaskbarCreatedTest, AFailedRegistrationLeavesNoMessageToMatch) {
    // A failed registration stores 0, and comparing against 0 must not match, so a WM_NULL is not
    // taken for a shell restart; start-up still shows the icon.
    platform.registerWindowMessageFails = true;
    start();
    EXPECT_EQ(state.main.taskbarCreatedMessage, 0u);
    EXPECT_FALSE(isTaskbarCreatedMessage(state, 0)) << "WM_NULL is no shell restart";
    EXPECT_EQ(platform.trayIcons.size(), 1u) << "the icon is shown all the same";
}

}  // namespace
}  // namespace morvish

