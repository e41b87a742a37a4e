// The ends of the process: endProgram with the exit clean-up at most once,
// fatalError without it, and failed allocations of the program's own data.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32_values.h"
#include "shell/main_window.h"
#include "shell/program_end.h"
#include "shell/skin_binding.h"
#include "shell/startup.h"
#include "shell/window_events.h"
#include "solver/burst.h"
#include "support/in_order.h"
#include "shell_test_support.h"

namespace morvish {
namespace {

using shell_test::exitCodeOf;
using shell_test::kExitCodeMinusOne;
using shell_test::ShellTest;

// Counts how often a clean-up ran; shared by the clean-up functions below and reset for each test.
int cleanUpRuns = 0;

// A clean-up that only counts, installed in state.exitCleanup.
void countingCleanUp(ProcessState&) { ++cleanUpRuns; }

// A clean-up during which the program is ended again, as a handler running
// while the program ends would.
void cleanUpThatEndsAgain(ProcessState& state) {
    ++cleanUpRuns;
    if (cleanUpRuns < 3) endProgram(state, 5);  // bounded, so that a fault fails the test instead of the stack
}

class EndTest : public ShellTest {
protected:
    // Resets the counter so each test starts from zero runs.
    EndTest() { cleanUpRuns = 0; }
};

TEST_F(EndTest, RunsTheCleanUpOnceThenUnloadsAndEndsWithTheCode) {
    state.exitCleanup = countingCleanUp;
    EXPECT_EQ(exitCodeOf([&] { endProgram(state, 3); }), 3u);
    EXPECT_EQ(cleanUpRuns, 1);
    // The slot is empty after the end, which is what keeps the clean-up to a single run.
    EXPECT_EQ(state.exitCleanup, nullptr);

    // exitCodeOf catches the fake's ExitProcess, so the test can end the program a second time.
    EXPECT_EQ(exitCodeOf([&] { endProgram(state, 4); }), 4u) << "a later call still ends the process";
    EXPECT_EQ(cleanUpRuns, 1) << "but finds the slot empty";
}

TEST_F(EndTest, AnEndStartedDuringTheCleanUpDoesNotRunItAgain) {
    state.exitCleanup = cleanUpThatEndsAgain;
    // The exit code is the nested call's 5, and the clean-up ran only once, so the slot was
    // emptied before the clean-up was called; otherwise the bounded recursion would count three
    // runs.
    EXPECT_EQ(exitCodeOf([&] { endProgram(state, 0); }), 5u);
    EXPECT_EQ(cleanUpRuns, 1);
}

TEST_F(EndTest, ReleasesTheSkinEngineTheBrowserAndOleBeforeExitProcess) {
    state.exitCleanup = countingCleanUp;
    state.skin.library = platform.loadLibraryA(shell_test::kSkinPath.c_str());
    state.main.browser = platform.createWebBrowser(platform.addWindow(fake::FakeWindow{}));
    state.oleInitialized = platform.oleInitialize() >= 0;
    // Clears the log so only the calls made by endProgram are compared.
    platform.calls.clear();

    EXPECT_EQ(exitCodeOf([&] { endProgram(state, 0); }), 0u);
    // The skin library is freed first, then the browser is released, then OLE is uninitialized,
    // and ExitProcess comes last.
    EXPECT_EQ(callsAmong({"FreeLibrary", "ReleaseWebBrowser", "OleUninitialize", "ExitProcess"}),
              (std::vector<std::string>{"FreeLibrary", "ReleaseWebBrowser", "OleUninitialize", "ExitProcess"}));
    EXPECT_TRUE(platform.loadedLibraries.empty());
    EXPECT_TRUE(platform.liveBrowsers.empty());
    EXPECT_EQ(platform.oleInitializations, 0);
}

TEST_F(EndTest, AFailedOleInitializeIsNotUndone) {
    platform.oleInitializeResult = -2147467259;  // E_FAIL
    // oleInitialized stays false because the result is negative, so endProgram must not balance it
    // with OleUninitialize.
    state.oleInitialized = platform.oleInitialize() >= 0;
    EXPECT_EQ(exitCodeOf([&] { endProgram(state, 0); }), 0u);
    EXPECT_EQ(platform.countCalls("OleUninitialize"), 0u);
}

TEST_F(EndTest, TheCleanUpReleasesTheScreenImageTheBoardAndTheEmptyTemplate) {
    initProcessState(state);
    state.solver.board->cell(1).image = TileImage(2454, 7);
    state.solver.board->cell(209).image = TileImage(2454, 9);
    state.reader.emptyTemplate = TileImage(2454, 1);
    // Called directly, without endProgram, so the test can inspect what it released.
    exitCleanup(state);
    EXPECT_EQ(state.reader.screenImage, nullptr);
    EXPECT_EQ(state.solver.board, nullptr);
    EXPECT_TRUE(state.reader.emptyTemplate.empty());
    EXPECT_EQ(state.reader.emptyTemplate.capacity(), 0u) << "its bytes are released, not just cleared";
}

// With nothing read yet the clean-up must still succeed and leave the same empty state.
TEST_F(EndTest, TheCleanUpBeforeAnyReadFindsNothingToReleaseButTheStateItself) {
    initProcessState(state);
    exitCleanup(state);
    EXPECT_EQ(state.reader.screenImage, nullptr);
    EXPECT_EQ(state.solver.board, nullptr);
    EXPECT_TRUE(state.reader.emptyTemplate.empty());
}

TEST_F(EndTest, AFatalErrorShowsTheComposedTextAndEndsWithMinusOneWithoutTheCleanUp) {
    state.exitCleanup = countingCleanUp;
    // The "%d" is not expanded: the text is shown as given, not used as a format string.
    EXPECT_EQ(exitCodeOf([&] { fatalError(state, "出了什么事 %d"); }), kExitCodeMinusOne);
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.messageBoxes[0].text, "运行时出错!\r\n\r\n错误信息：出了什么事 %d\r\n")
        << "the message is taken as it stands";
    EXPECT_EQ(platform.messageBoxes[0].caption, "错误");
    EXPECT_EQ(platform.messageBoxes[0].type, win32::MB_ICONERROR);
    // A fatal error skips the exit clean-up installed above.
    EXPECT_EQ(cleanUpRuns, 0);
    // The box is shown before the process ends, not after.
    EXPECT_TRUE(synthetic::calledBefore(platform, "MessageBoxW", "ExitProcess"));
}

// The box runs a message loop of its own: a burst left running would go on
// clicking behind it.
TEST_F(EndTest, AFatalErrorStopsTheBurstBeforeItsBoxComesUp) {
    // The burst timer needs a window to be armed on.
    state.solver.burstTimer.window = platform.addWindow(fake::FakeWindow{});
    armBurstTimer(platform, state.solver);
    ASSERT_TRUE(platform.timerRunning(state.solver.burstTimer.window, kBurstTimerId));
    EXPECT_EQ(exitCodeOf([&] { fatalError(state, "x"); }), kExitCodeMinusOne);
    EXPECT_FALSE(platform.timerRunning(state.solver.burstTimer.window, kBurstTimerId));
    // The timer is killed before the box's own message loop can deliver its ticks.
    EXPECT_TRUE(synthetic::calledBefore(platform, "KillTimer", "MessageBoxW"));
}

TEST_F(EndTest, AFatalErrorWithNoBurstRunningTouchesNoTimer) {
    EXPECT_EQ(exitCodeOf([&] { fatalError(state, "x"); }), kExitCodeMinusOne);
    // With no burst armed, no KillTimer call is made.
    EXPECT_EQ(platform.countCalls("KillTimer"), 0u);
}

TEST(AllocationFailure, NamesTheBytesAskedFor) {
    EXPECT_EQ(allocationFailureMessage(1234), "分配 1234 字节内存失败!");
    // Zero bytes still gives the full message, with the count written as 0.
    EXPECT_EQ(allocationFailureMessage(0), "分配 0 字节内存失败!");
    EXPECT_EQ(allocationFailureMessage(2454), "分配 2454 字节内存失败!");
}

TEST_F(EndTest, AFailedAllocationInAHandlerEndsTheProgramThroughTheErrorBox) {
    fake::FakeWindow window;
    state.main.window = platform.addWindow(window);
    state.main.trayMenu = trayMenuItems();
    state.exitCleanup = countingCleanUp;
    // The allocation fails while the tray's right-click builds its popup menu.
    platform.badAllocIn = "CreatePopupMenu";
    platform.badAllocBytes = 4096;

    // The handler does not return: the failure ends the process with -1.
    EXPECT_EQ(exitCodeOf([&] { onMainWindowTrayCallback(state, win32::WM_RBUTTONUP); }), kExitCodeMinusOne);
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.messageBoxes[0].text, "运行时出错!\r\n\r\n错误信息：分配 4096 字节内存失败!\r\n");
    // As with any fatal error, the exit clean-up does not run.
    EXPECT_EQ(cleanUpRuns, 0);
}

TEST_F(EndTest, AFailedAllocationDuringStartUpEndsItTheSameWay) {
    // The allocation fails while start-up registers the window class, before any window exists.
    platform.badAllocIn = "RegisterClassExW";
    platform.badAllocBytes = 64;
    EXPECT_EQ(exitCodeOf([&] { runProgram(state); }), kExitCodeMinusOne);
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    // Start-up reports the failure with the same error box text as a handler does.
    EXPECT_EQ(platform.messageBoxes[0].text, "运行时出错!\r\n\r\n错误信息：分配 64 字节内存失败!\r\n");
}

}  // namespace
}  // namespace morvish
