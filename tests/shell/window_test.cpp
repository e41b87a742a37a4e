// The main window: its creation with its controls and the browser box, what
// onWindowCreated does in which order, and the answers to close and log-off.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32_values.h"
#include "shell/main_window.h"
#include "shell/window_events.h"
#include "shell_test_support.h"

namespace morvish {
namespace {

using shell_test::exitCodeOf;
using shell_test::ShellTest;

// Each test gets a fresh fixture, so every test below starts from a platform on which no window
// exists until create() runs.
class MainWindowTest : public ShellTest {
protected:
    // The window as start-up creates it, in the program's directory.
    void create() {
        // The directory is set before initProcessState and createMainWindow, the same order that
        // TheLabelSaysWhenHomeIsTaken uses with its own platform.
        state.programDirectory = shell_test::kProgramDirectory;
        initProcessState(state);
        ASSERT_TRUE(createMainWindow(state));
    }

    // at() throws std::out_of_range for a handle the fake never created, so a missing window makes
    // the test fail instead of reading an empty record.
    const fake::CreatedWindow& created(WindowHandle window) { return platform.createdWindows.at(window); }
};

TEST_F(MainWindowTest, IsAFixedCaptionedWindowWithoutMinimiseOrMaximiseCreatedHiddenThenShown) {
    create();
    const WindowHandle main = state.main.window;
    // A zero handle stops the test here, since created(main) would otherwise throw on the lookup.
    ASSERT_NE(main, 0);
    const fake::CreatedWindow& window = created(main);
    EXPECT_EQ(window.className, "MorvishMainWindow");
    EXPECT_EQ(window.text, "Zeredire4.6");
    EXPECT_EQ(window.style, win32::WS_CAPTION | win32::WS_SYSMENU | win32::WS_CLIPCHILDREN)
        << "no WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX; not yet visible";
    EXPECT_EQ(window.exStyle, 0u) << "not topmost, not a tool window: it gets a taskbar button";
    EXPECT_EQ(window.parent, 0) << "no owner";
    EXPECT_EQ(window.width, 279);
    EXPECT_EQ(window.height, 143);
    EXPECT_EQ(window.id, 0u) << "no menu bar";
    // The window is created without WS_VISIBLE, so being visible now proves the single ShowWindow
    // call below made it so.
    EXPECT_TRUE(platform.window(main).visible);
    EXPECT_EQ(platform.countCalls("ShowWindow"), 1u);
    EXPECT_EQ(firstCall("ShowWindow")->args, (std::vector<std::intptr_t>{main, win32::SW_SHOW}));
}

TEST_F(MainWindowTest, ItsClassHasTheButtonFaceBackgroundAndTheProgramIcon) {
    create();
    // Two classes are registered, the main window's first and the timer's second, and the checks
    // below depend on that order.
    ASSERT_EQ(platform.registeredClasses.size(), 2u);
    const fake::RegisteredClass& mainClass = platform.registeredClasses[0];
    EXPECT_EQ(mainClass.className, "MorvishMainWindow");
    EXPECT_EQ(mainClass.procedure, WindowProcedure::MainWindow);
    // Win32 takes a system colour index plus one as a class background, so the button-face colour
    // appears as COLOR_BTNFACE + 1.
    EXPECT_EQ(mainClass.background, win32::COLOR_BTNFACE + 1);
    EXPECT_EQ(mainClass.instance, fake::FakePlatform::kProgramInstance);
    const auto* loadIcon = firstCall("LoadIconW");
    EXPECT_EQ(loadIcon->args, (std::vector<std::intptr_t>{fake::FakePlatform::kProgramInstance, MORVISH_ICON}));
    EXPECT_NE(mainClass.icon, 0);
    EXPECT_EQ(platform.registeredClasses[1].procedure, WindowProcedure::TimerWindow);
}

// One screen size and the top-left corner expected for the 279 x 143 window on it.
struct CentringCase {
    int screenWidth;
    int screenHeight;
    int x;
    int y;
};

// centredOrigin is a free function, so this test needs no fixture and no platform.
TEST(MainWindowPlace, IsCentredWithIntegerDivisionRoundingTowardZero) {
    // The origin is (screen - window) / 2 on each axis. For 1024 x 768 that is 745 / 2 = 372 and
    // 625 / 2 = 312, and 1023 x 767 gives the same corner. For 200 x 100 it is -79 / 2 = -39 and
    // -43 / 2 = -21, where rounding down would give -40 and -22.
    const std::vector<CentringCase> cases = {
        {1024, 768, 372, 312}, {1023, 767, 372, 312}, {800, 600, 260, 228},
        {1920, 1080, 820, 468}, {279, 143, 0, 0},     {200, 100, -39, -21},  // toward zero, not down
    };
    for (const auto& c : cases) {
        const Point origin = centredOrigin(c.screenWidth, c.screenHeight);
        EXPECT_EQ(origin.x, c.x) << c.screenWidth << " x " << c.screenHeight;
        EXPECT_EQ(origin.y, c.y) << c.screenWidth << " x " << c.screenHeight;
    }
}

TEST_F(MainWindowTest, IsCentredOnThePrimaryScreen) {
    platform.screenWidth = 1366;
    platform.screenHeight = 768;
    create();
    // (1366 - 279) / 2 = 543 and (768 - 143) / 2 = 312.
    EXPECT_EQ(created(state.main.window).x, 543);
    EXPECT_EQ(created(state.main.window).y, 312);
}

TEST_F(MainWindowTest, HasTheGroupBoxWithTheLabelInsideItAtTheirPlaces) {
    create();
    const WindowHandle main = state.main.window;
    const fake::CreatedWindow& box = created(state.main.groupBox);
    EXPECT_EQ(box.className, "Button");
    EXPECT_EQ(box.text, "使用说明：");
    EXPECT_EQ(box.style, win32::WS_CHILD | win32::WS_VISIBLE | win32::BS_GROUPBOX);
    EXPECT_EQ(box.parent, main);
    // Comparing the four values as one vector reports the whole rectangle when any of them
    // differs.
    EXPECT_EQ((std::vector<int>{box.x, box.y, box.width, box.height}), (std::vector<int>{8, 7, 256, 81}));

    const fake::CreatedWindow& label = created(state.main.label);
    EXPECT_EQ(label.className, "Static");
    EXPECT_EQ(label.text, "在游戏中按Home键瞬连");
    EXPECT_EQ(label.style & (win32::WS_CHILD | win32::WS_VISIBLE), win32::WS_CHILD | win32::WS_VISIBLE);
    EXPECT_EQ(label.parent, main);
    // (64, 24) within the group box.
    EXPECT_EQ((std::vector<int>{label.x - box.x, label.y - box.y, label.width, label.height}),
              (std::vector<int>{64, 24, 136, 33}));
}

TEST_F(MainWindowTest, TheTimerIsAHiddenChildWindowThatTheBurstUses) {
    create();
    const WindowHandle timer = state.solver.burstTimer.window;
    ASSERT_NE(timer, 0);
    const fake::CreatedWindow& window = created(timer);
    EXPECT_EQ(window.className, "MorvishTimer");
    EXPECT_EQ(window.parent, state.main.window);
    EXPECT_EQ(window.style & win32::WS_VISIBLE, 0u);
    // With period 0 and no SetTimer call, the burst timer exists but is not running until
    // something starts it.
    EXPECT_EQ(state.solver.burstTimer.period, 0) << "stopped at start";
    EXPECT_EQ(platform.countCalls("SetTimer"), 0u);
}

TEST_F(MainWindowTest, TheWindowAndItsTextsUseTheDefaultGuiFont) {
    create();
    const auto* stockFont = firstCall("GetStockObject");
    ASSERT_NE(stockFont, nullptr);
    EXPECT_EQ(stockFont->args, (std::vector<std::intptr_t>{win32::DEFAULT_GUI_FONT}));
    const Handle font = platform.getStockObject(win32::DEFAULT_GUI_FONT);
    std::vector<WindowHandle> fontSetOn;
    // Only WM_SETFONT messages are collected, in the order they were sent.
    for (const auto& message : platform.sent) {
        if (message.message == win32::WM_SETFONT) {
            EXPECT_EQ(static_cast<Handle>(message.wParam), font);
            fontSetOn.push_back(message.window);
        }
    }
    // The expected order is the order of creation, so the timer and the browser box receive no
    // font.
    EXPECT_EQ(fontSetOn, (std::vector<WindowHandle>{state.main.window, state.main.groupBox, state.main.label}));
}

TEST_F(MainWindowTest, TheBrowserBoxIsHiddenAndLoadsAboutBlankAfterItsThreeSettings) {
    create();
    const fake::CreatedWindow& box = created(state.main.browserBox);
    EXPECT_EQ(box.parent, state.main.window);
    EXPECT_EQ(box.style & win32::WS_VISIBLE, 0u);
    EXPECT_EQ((std::vector<int>{box.x, box.y, box.width, box.height}), (std::vector<int>{8, 8, 16, 16}));

    // callsAmong keeps only the named calls, in order, so this checks that both settings and the
    // zoom come before the navigation.
    EXPECT_EQ(callsAmong({"CreateWebBrowser", "IWebBrowser2::put_Offline", "IWebBrowser2::put_Silent",
                          "IWebBrowser2::ExecWB", "IWebBrowser2::Navigate"}),
              (std::vector<std::string>{"CreateWebBrowser", "IWebBrowser2::put_Offline", "IWebBrowser2::put_Silent",
                                        "IWebBrowser2::ExecWB", "IWebBrowser2::Navigate"}));
    const Handle browser = state.main.browser;
    EXPECT_EQ(firstCall("CreateWebBrowser")->args, (std::vector<std::intptr_t>{state.main.browserBox}));
    EXPECT_EQ(firstCall("IWebBrowser2::put_Offline")->args, (std::vector<std::intptr_t>{browser, 0}));
    EXPECT_EQ(firstCall("IWebBrowser2::put_Silent")->args, (std::vector<std::intptr_t>{browser, 0}));
    EXPECT_EQ(firstCall("IWebBrowser2::ExecWB")->args,
              (std::vector<std::intptr_t>{browser, win32::OLECMDID_ZOOM, win32::OLECMDEXECOPT_DONTPROMPTUSER, 2}));
    EXPECT_EQ(firstCall("IWebBrowser2::Navigate")->text, "about:blank");
}

TEST_F(MainWindowTest, GoesOnWithoutABrowserControl) {
    // The fake refuses to make the browser control, and the lines below show that creation still
    // succeeds, the window is still shown and Home is still registered.
    platform.browserControlAvailable = false;
    create();
    EXPECT_EQ(state.main.browser, 0);
    EXPECT_EQ(platform.countCalls("IWebBrowser2::Navigate"), 0u);
    EXPECT_TRUE(platform.window(state.main.window).visible);
    EXPECT_EQ(state.hotkeyId, 33001);
}

TEST_F(MainWindowTest, CreationAttachesTheSkinThenAddsTheIconThenRegistersHomeThenShows) {
    create();
    // The five CreateWindowExW calls come first, one for each window these tests look up: the main
    // window, group box, label, timer and browser box. After them the skin is attached, the tray
    // icon added, Home registered and the window shown.
    EXPECT_EQ(callsAmong({"CreateWindowExW", "SkinH_Attach_Ex", "Shell_NotifyIconA", "RegisterHotKey", "ShowWindow"}),
              (std::vector<std::string>{"CreateWindowExW", "CreateWindowExW", "CreateWindowExW", "CreateWindowExW",
                                        "CreateWindowExW", "SkinH_Attach_Ex", "Shell_NotifyIconA", "RegisterHotKey",
                                        "ShowWindow"}));
    EXPECT_EQ(firstCall("SkinH_Attach_Ex")->text, "china.she|");
    ASSERT_EQ(platform.notifyIconCalls.size(), 1u);
    EXPECT_EQ(platform.notifyIconCalls[0].message, win32::NIM_ADD);
    EXPECT_STREQ(platform.notifyIconCalls[0].data.tip, "Zeredire4.6") << "the caption is the tip";
    EXPECT_EQ(firstCall("RegisterHotKey")->args,
              (std::vector<std::intptr_t>{state.main.window, 33001, win32::MOD_NOREPEAT, 36}));
    EXPECT_EQ(state.hotkeyId, 33001);
    // Hotkey feedback is written to the label created above.
    EXPECT_EQ(state.hotkey.feedbackControl, state.main.label);
}

TEST_F(MainWindowTest, TheTrayIconIsMadeFromTheSixteenPixelImageOfTheProgramsIconFile) {
    create();
    ASSERT_EQ(platform.countCalls("CreateIconFromResourceEx"), 1u);
    const auto* call = firstCall("CreateIconFromResourceEx");
    // Of the recorded arguments, args[3] is 16. The fake also records the resource size first and
    // the image's first eight bytes as text.
    EXPECT_EQ(call->args[3], 16);
    // The image iconImage builds for {16, 16, 4} is the one expected inside the program's icon
    // file, and its size and leading bytes identify it.
    const auto image = shell_test::iconImage({16, 16, 4}, 1);
    EXPECT_EQ(call->args[0], static_cast<std::intptr_t>(image.size()));
    EXPECT_EQ(call->text, std::string(image.begin(), image.begin() + 8));
}

TEST_F(MainWindowTest, WithoutAnIconFileThereIsNoTrayIconButTheRestWorks) {
    // Clearing the RCDATA resources removes the icon file, so nothing is found to make the tray
    // icon from.
    platform.rcdataResources.clear();
    create();
    EXPECT_EQ(platform.countCalls("Shell_NotifyIconA"), 0u);
    EXPECT_EQ(state.main.trayIcon, 0);
    EXPECT_EQ(state.hotkeyId, 33001);
}

TEST_F(MainWindowTest, TheLabelsOwnProcedureIsKeptBehindTheFeedbackProcedure) {
    create();
    // The label's procedure is replaced by the feedback procedure, and the original is stored in
    // labelPreviousProcedure for the replacement to use.
    EXPECT_EQ(platform.windowProcedures.at(state.main.label),
              fake::FakePlatform::procedureAddress(WindowProcedure::FeedbackLabel));
    EXPECT_EQ(state.main.labelPreviousProcedure, fake::FakePlatform::originalProcedure(state.main.label));
}

// --- close and log-off

TEST_F(MainWindowTest, CloseHidesTheWindowAndKeepsEverythingElse) {
    create();
    // Creation's calls are dropped, so firstCall("ShowWindow") finds the hide and not the initial
    // show.
    platform.calls.clear();
    // onCloseRequest answers false, and onMainWindowClose then only hides the window, which stays
    // a live window with its tray icon.
    EXPECT_FALSE(onCloseRequest(state));
    onMainWindowClose(state);
    EXPECT_FALSE(platform.window(state.main.window).visible);
    EXPECT_EQ(platform.countCalls("DestroyWindow"), 0u);
    EXPECT_TRUE(platform.isWindow(state.main.window));
    EXPECT_EQ(platform.trayIcons.size(), 1u) << "the notification-area icon stays";
    EXPECT_EQ(firstCall("ShowWindow")->args, (std::vector<std::intptr_t>{state.main.window, win32::SW_HIDE}));
}

struct QueryEndSessionCase {
    bool defaultAnswer;
    bool hides;
};

// A hidden tray program must not hold up a log-off: the window is hidden as on
// a close, and the answer lets the session end.
TEST_F(MainWindowTest, ALogOffOrShutdownHidesTheWindowAndMayGoAhead) {
    create();
    // The answer echoes the default: true hides the window, and false leaves it visible.
    const std::vector<QueryEndSessionCase> cases = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        // The window is shown again before each case, because the true case hides it.
        platform.window(state.main.window).visible = true;
        platform.calls.clear();
        EXPECT_EQ(onMainWindowQueryEndSession(state, c.defaultAnswer), c.defaultAnswer)
            << "default " << c.defaultAnswer;
        EXPECT_EQ(!platform.window(state.main.window).visible, c.hides) << "default " << c.defaultAnswer;
        EXPECT_EQ(platform.countCalls("DestroyWindow"), 0u);
        EXPECT_EQ(platform.trayIcons.size(), 1u);
    }
}

TEST_F(MainWindowTest, TheSessionEndingEndsTheProgramWithItsCleanUp) {
    create();
    // Setting exitCleanup is what makes the ending paths run the clean-up that the checks below
    // look for.
    state.exitCleanup = exitCleanup;
    ASSERT_TRUE(onMainWindowQueryEndSession(state, true));
    // exitCodeOf returns the code the call ended the program with, here 0.
    EXPECT_EQ(exitCodeOf([&] { onMainWindowEndSession(state, true); }), 0u);
    EXPECT_TRUE(platform.trayIcons.empty()) << "the icon is removed";
    EXPECT_TRUE(platform.liveIcons.empty());
    EXPECT_EQ(state.solver.board, nullptr) << "the exit clean-up ran";
    EXPECT_TRUE(platform.loadedLibraries.empty()) << "the skin engine is unloaded";
    EXPECT_EQ(platform.oleInitializations, 0);
}

TEST_F(MainWindowTest, ASessionThatGoesOnLeavesTheProgramRunning) {
    create();
    state.exitCleanup = exitCleanup;
    ASSERT_TRUE(onMainWindowQueryEndSession(state, true));
    platform.calls.clear();
    // An empty result means onMainWindowEndSession(state, false) returned without ending the
    // program, and no platform call was made at all.
    EXPECT_FALSE(exitCodeOf([&] { onMainWindowEndSession(state, false); }).has_value());
    EXPECT_TRUE(platform.calls.empty());
    EXPECT_EQ(platform.trayIcons.size(), 1u);
    EXPECT_NE(state.solver.board, nullptr);
    EXPECT_FALSE(platform.window(state.main.window).visible) << "hidden, as after a close";
}

// The label tells the truth about Home: the usual instruction when the hotkey
// is registered, and that Home is taken when it is not. The tray tip stays.
TEST_F(MainWindowTest, TheLabelSaysWhenHomeIsTaken) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "Home taken" : "Home registered");
        // Each case uses its own fake, because hotkeyRefused has to be set before the window is
        // created and the fixture's platform already exists.
        fake::FakePlatform machine;
        // The skin library with its entry point and the icon file are set up by hand, so the tray
        // icon is made and can be checked below.
        machine.loadableLibraries[shell_test::kSkinPath] = {"SkinH_Attach_Ex"};
        machine.rcdataResources[MORVISH_ICON_FILE] = shell_test::programIconFile();
        machine.hotkeyRefused = refused;
        ProcessState process{machine};
        process.programDirectory = shell_test::kProgramDirectory;
        initProcessState(process);
        ASSERT_TRUE(createMainWindow(process));

        EXPECT_EQ(machine.window(process.main.label).title,
                  refused ? "Home键已被其他程序占用，无法瞬连" : "在游戏中按Home键瞬连");
        // SetWindowTextW is called only when Home is refused. A registered Home leaves the text
        // the label was created with.
        EXPECT_EQ(machine.countCalls("SetWindowTextW"), refused ? 1u : 0u);
        ASSERT_EQ(machine.trayIcons.size(), 1u);
        EXPECT_STREQ(machine.trayIcons.begin()->second.tip, "Zeredire4.6");
        // A refused hotkey leaves hotkeyId at 0, not 33001.
        EXPECT_EQ(process.hotkeyId, refused ? 0 : 33001);
    }
}

TEST_F(MainWindowTest, ShowOnAShownWindowLeavesItAsItIs) {
    create();
    // This is a copy, so it keeps the old rectangle after onShowSelected runs.
    const fake::FakeWindow before = platform.window(state.main.window);
    onShowSelected(state);
    const fake::FakeWindow& after = platform.window(state.main.window);
    EXPECT_TRUE(after.visible);
    EXPECT_EQ((std::vector<int>{after.rect.left, after.rect.top, after.rect.right, after.rect.bottom}),
              (std::vector<int>{before.rect.left, before.rect.top, before.rect.right, before.rect.bottom}));
}

TEST_F(MainWindowTest, DestroyingTheWindowQuitsTheProgram) {
    create();
    state.exitCleanup = exitCleanup;
    // Destroying the main window ends the program with code 0, removes the tray icon, destroys the
    // icons and frees the board through exitCleanup.
    EXPECT_EQ(exitCodeOf([&] { onMainWindowDestroy(state); }), 0u);
    EXPECT_TRUE(platform.trayIcons.empty());
    EXPECT_TRUE(platform.liveIcons.empty());
    EXPECT_EQ(state.solver.board, nullptr);
}

}  // namespace
}  // namespace morvish
