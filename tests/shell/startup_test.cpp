// Start-up in its order, the fatal paths that end it, the program directory,
// and the message loop with its Esc pre-processing.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32_values.h"
#include "shell/startup.h"
#include "shell_test_support.h"

namespace morvish {
namespace {

using shell_test::exitCodeOf;
using shell_test::kExitCodeMinusOne;
using shell_test::kProgramDirectory;
using shell_test::kSkinPath;
using shell_test::ShellTest;

class StartupTest : public ShellTest {
protected:
    // Gives the exit code carried by the fake's ProcessExited, or nothing when runProgram returned
    // without ending the process.
    std::optional<std::uint32_t> run() {
        return exitCodeOf([&] { runProgram(state); });
    }

    // The position of the first call named `name` whose text is `text`.
    std::size_t indexOf(const std::string& name, const std::string& text) const {
        // Several CreateWindowExW calls are made, so the text picks out the main window's;
        // calls.size() stands for none.
        for (std::size_t i = 0; i < platform.calls.size(); ++i) {
            if (platform.calls[i].name == name && platform.calls[i].text == text) return i;
        }
        return platform.calls.size();
    }
};

TEST_F(StartupTest, RunsItsStepsInOrder) {
    ASSERT_EQ(run(), 0u);
    // The start-up sequence from reading the module path to ExitProcess, each step located by its
    // first call.
    const std::vector<std::size_t> steps = {
        platform.indexOfCall("GetModuleFileNameA"),
        platform.indexOfCall("SetCurrentDirectoryA"),
        platform.indexOfCall("OleInitialize"),
        indexOf("CreateWindowExW", "MorvishMainWindow|Zeredire4.6"),
        platform.indexOfCall("SkinH_Attach_Ex"),
        platform.indexOfCall("Shell_NotifyIconA"),
        platform.indexOfCall("RegisterHotKey"),
        platform.indexOfCall("ShowWindow"),
        platform.indexOfCall("GetMessageW"),
        platform.indexOfCall("ExitProcess"),
    };
    // Each step must have happened and must come strictly after the one before. The ASSERT stops
    // at the first missing step, so no later index is compared against the size.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        ASSERT_LT(steps[i], platform.calls.size()) << "step " << i << " did not happen";
        if (i > 0) {
            EXPECT_LT(steps[i - 1], steps[i]) << "step " << i << " came too early";
        }
    }
    // The current directory becomes the directory part of the module path.
    EXPECT_EQ(platform.currentDirectory, kProgramDirectory);
    EXPECT_EQ(platform.countCalls("MessageBoxW"), 0u);
}

TEST_F(StartupTest, CreatesTheStateBeforeTheWindowAndRegistersTheCleanUp) {
    // initProcessState alone allocates an empty screen image and a board whose cell 1 has type 0.
    // It leaves the template, the target window and the hotkey id empty or zero.
    initProcessState(state);
    ASSERT_NE(state.reader.screenImage, nullptr);
    EXPECT_TRUE(state.reader.screenImage->empty());
    ASSERT_NE(state.solver.board, nullptr);
    EXPECT_EQ(state.solver.board->cell(1).typeId, 0);
    EXPECT_TRUE(state.reader.emptyTemplate.empty());
    EXPECT_EQ(state.solver.targetWindow, 0);
    EXPECT_EQ(state.hotkeyId, 0);

    // A run that ends in a fatal error during the window's creation still has them.
    ProcessState failing(platform);
    // With no loadable library the run ends with -1. The fresh state still holds its allocations,
    // so they were made before the failure and no clean-up freed them.
    platform.loadableLibraries.clear();
    EXPECT_EQ(exitCodeOf([&] { runProgram(failing); }), kExitCodeMinusOne);
    EXPECT_NE(failing.reader.screenImage, nullptr);
    EXPECT_NE(failing.solver.board, nullptr);
}

TEST_F(StartupTest, AQuitMessageEndsTheLoopWithTheCleanUpAndItsCode) {
    // The fake ends the loop with a quit message carrying 7, which becomes the exit code. The
    // clean-up then frees the state, balances OLE, frees the skin engine and releases the browser.
    platform.quitCode = 7;
    EXPECT_EQ(run(), 7u);
    EXPECT_EQ(state.reader.screenImage, nullptr);
    EXPECT_EQ(state.solver.board, nullptr);
    EXPECT_EQ(platform.oleInitializations, 0) << "OLE was uninitialised";
    EXPECT_TRUE(platform.loadedLibraries.empty()) << "the skin engine was freed";
    EXPECT_TRUE(platform.liveBrowsers.empty()) << "the browser control was released";
}

// --- the fatal paths

struct FatalCase {
    std::string name;
    // Breaks the fake before the run.
    void (*arrange)(fake::FakePlatform& platform);
    // The error text that appears inside the box's fixed frame.
    std::string message;
};

// Expected both when the library is missing and when it lacks its entry.
const std::string kMissingSkinMessage = "无法找到指定DLL库文件“SkinH_EL.dll”中的输出命令“SkinH_Attach_Ex”";

class FatalStartup : public StartupTest, public ::testing::WithParamInterface<FatalCase> {};

// A fatal start-up shows exactly one error box with no owner, whose text puts the case's message
// between a fixed prefix and a CRLF. It ends with -1 before the tray icon, the hotkey, the window
// showing or the message loop. The state stays allocated, and the exit clean-up slot is null.
TEST_P(FatalStartup, ShowsOneBoxAndEndsWithMinusOneWithoutIconHotkeyOrCleanUp) {
    GetParam().arrange(platform);
    EXPECT_EQ(run(), kExitCodeMinusOne);

    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    const fake::ShownMessageBox& box = platform.messageBoxes[0];
    EXPECT_EQ(box.text, "运行时出错!\r\n\r\n错误信息：" + GetParam().message + "\r\n");
    EXPECT_EQ(box.caption, "错误");
    EXPECT_EQ(box.type, win32::MB_ICONERROR);
    EXPECT_EQ(box.owner, 0);
    EXPECT_EQ(platform.countCalls("Shell_NotifyIconA"), 0u);
    EXPECT_EQ(platform.countCalls("RegisterHotKey"), 0u);
    EXPECT_EQ(platform.countCalls("ShowWindow"), 0u) << "the box comes before the window is shown";
    EXPECT_EQ(platform.countCalls("GetMessageW"), 0u);
    EXPECT_NE(state.reader.screenImage, nullptr) << "no clean-up";
    EXPECT_NE(state.solver.board, nullptr) << "no clean-up";
    EXPECT_EQ(state.exitCleanup, nullptr) << "the slot was emptied";
}

// A failure to create the main, timer or label window gives the same message.
INSTANTIATE_TEST_SUITE_P(
    Startup, FatalStartup,
    ::testing::Values(
        FatalCase{"NoSkinEngine", [](fake::FakePlatform& p) { p.loadableLibraries.clear(); }, kMissingSkinMessage},
        FatalCase{"SkinEngineWithoutItsEntry",
                  [](fake::FakePlatform& p) { p.loadableLibraries[kSkinPath] = {"SkinH_Attach"}; },
                  kMissingSkinMessage},
        FatalCase{"NoMainWindow", [](fake::FakePlatform& p) { p.failingWindowClasses = {"MorvishMainWindow"}; },
                  "载入启动窗口失败"},
        FatalCase{"NoTimerWindow", [](fake::FakePlatform& p) { p.failingWindowClasses = {"MorvishTimer"}; },
                  "载入启动窗口失败"},
        FatalCase{"NoLabel", [](fake::FakePlatform& p) { p.failingWindowClasses = {"Static"}; },
                  "载入启动窗口失败"}),
    [](const auto& info) { return info.param.name; });

// The engine is known only under its bare name. The path next to the program is tried first and
// fails, then the bare name loads, and its entry is called once without an error box.
TEST_F(StartupTest, TheSkinEngineIsLookedForNextToTheProgramFirstThenByTheStandardSearch) {
    platform.loadableLibraries.clear();
    platform.loadableLibraries["SkinH_EL.dll"] = {"SkinH_Attach_Ex"};
    EXPECT_EQ(run(), 0u);
    std::vector<std::string> tried;
    for (const auto& call : platform.calls) {
        if (call.name == "LoadLibraryA") tried.push_back(call.text);
    }
    EXPECT_EQ(tried, (std::vector<std::string>{kSkinPath, "SkinH_EL.dll"}));
    EXPECT_EQ(platform.countCalls("SkinH_Attach_Ex"), 1u);
    EXPECT_EQ(platform.countCalls("MessageBoxW"), 0u);
}

// With the engine next to the program there is one load, one lookup of SkinH_Attach_Ex and one
// FreeLibrary at the end.
TEST_F(StartupTest, TheEntryIsBoundOnceAndTheEngineFreedAtTheEnd) {
    EXPECT_EQ(run(), 0u);
    EXPECT_EQ(platform.countCalls("LoadLibraryA"), 1u);
    EXPECT_EQ(platform.countCalls("GetProcAddress"), 1u);
    EXPECT_EQ(firstCall("GetProcAddress")->text, "SkinH_Attach_Ex");
    EXPECT_EQ(platform.countCalls("FreeLibrary"), 1u);
}

TEST(ProgramDirectory, IsEverythingBeforeTheLastBackslash) {
    struct Case {
        std::string path;
        std::string directory;
    };
    // A path ending in a backslash loses only that backslash, and a path without any backslash,
    // including one with forward slashes, gives the empty string.
    const std::vector<Case> cases = {
        {"C:\\Games\\Morvish\\Morvish.exe", "C:\\Games\\Morvish"},
        {"C:\\Morvish.exe", "C:"},
        {"\\\\server\\share\\Morvish.exe", "\\\\server\\share"},
        {"Morvish.exe", ""},
        {"", ""},
        {"C:\\dir\\", "C:\\dir"},
        {"C:/games/Morvish.exe", ""},  // only "\" separates
    };
    for (const auto& c : cases) EXPECT_EQ(programDirectory(c.path), c.directory) << c.path;
}

TEST_F(StartupTest, WithoutADirectoryInItsPathTheProgramStaysWhereItIsAndSearchesForTheEngine) {
    // A bare module name yields an empty directory, so the current directory is left alone and the
    // first load tries the engine by its bare name.
    platform.moduleFileName = "Morvish.exe";
    platform.loadableLibraries["SkinH_EL.dll"] = {"SkinH_Attach_Ex"};
    EXPECT_EQ(run(), 0u);
    EXPECT_EQ(platform.countCalls("SetCurrentDirectoryA"), 0u);
    EXPECT_EQ(firstCall("LoadLibraryA")->text, "SkinH_EL.dll");
}

// --- the message loop

TEST_F(StartupTest, EscOnTheMainWindowAsksItToCloseInsteadOfBeingDispatched) {
    // The main window is the first window the fake creates.
    const WindowHandle main = 0x20000;
    // Three keydowns: Esc on the main window, A on the main window and Esc on another window.
    Message escape;
    escape.window = main;
    escape.message = win32::WM_KEYDOWN;
    escape.wParam = win32::VK_ESCAPE;
    Message otherKey = escape;
    otherKey.wParam = 'A';
    Message escapeElsewhere = escape;
    escapeElsewhere.window = 0x12345;
    platform.messageQueue = {escape, otherKey, escapeElsewhere};

    // The run ends with 0 once the queue is worked through.
    EXPECT_EQ(run(), 0u);
    ASSERT_EQ(state.main.window, main);
    std::vector<fake::PostedMessage> closes;
    // Only the Esc on the main window turns into a WM_CLOSE, sent to that window with both
    // parameters zero, and it is neither translated nor dispatched. The other two go through
    // TranslateMessage and dispatch in queue order.
    for (const auto& message : platform.sent) {
        if (message.message == win32::WM_CLOSE) closes.push_back(message);
    }
    EXPECT_EQ(closes, (std::vector<fake::PostedMessage>{{main, win32::WM_CLOSE, 0, 0}}));
    ASSERT_EQ(platform.dispatched.size(), 2u);
    EXPECT_EQ(platform.dispatched[0].wParam, static_cast<std::uintptr_t>('A'));
    EXPECT_EQ(platform.dispatched[1].window, 0x12345);
    EXPECT_EQ(platform.countCalls("TranslateMessage"), 2u);
}

}  // namespace
}  // namespace morvish
