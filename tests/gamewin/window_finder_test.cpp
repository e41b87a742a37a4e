/*
 * Tests the byte-level finder. findText locates a fragment in GBK-encoded text, matching only
 * where a character starts. findWindowHandle walks the top-level windows in z-order and returns
 * the first visible one that passes each filter that is set (process exe name, class name, title
 * fragment), or -1. Because the fake platform records calls, the tests also check three things:
 * nothing is listed when every filter is empty, a process snapshot is taken only for a process
 * filter, and every snapshot is closed.
 */
#include "gamewin/window_finder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fake/fake_platform.h"

namespace morvish {
namespace {

using fake::FakePlatform;
using fake::FakeWindow;

// --- findText

struct FindTextCase {
    const char* what;
    std::string text;
    std::string fragment;
    // 1-based byte position of the first match, or -1 when there is none.
    std::int32_t position;
};

std::ostream& operator<<(std::ostream& out, const FindTextCase& c) { return out << c.what; }

// Lead byte then trail byte; repeating it builds texts where a byte sequence can straddle two
// characters.
const std::string kLian = "\xC1\xAC";  // 连, one two-byte character

// A byte at or above 0x80 is taken as a lead byte and swallows the byte after it. So "abc" in
// "\x80abc" starts on no boundary, while "bc" in "\x80aXbc" starts at byte 4. An empty fragment
// matches at 1 unless the text is empty. A lead byte left alone at the end counts as one character
// and can be matched.
const std::vector<FindTextCase> kFindTextCases = {
    {"after one letter", "Xabc", "abc", 2},
    {"at the start", "abc", "abc", 1},
    {"at the very end", "xyzab", "ab", 4},
    {"first of two", "abXab", "ab", 1},
    {"case differs", "ABC", "abc", -1},
    {"fragment longer than text", "ab", "abc", -1},
    {"empty text", "", "a", -1},
    {"straddles two characters", kLian + kLian, "\xAC\xC1", -1},
    {"second byte of a character", kLian + "a", "\xAC" "a", -1},
    {"whole characters", "x" + kLian + kLian, kLian + kLian, 2},
    {"after a double-byte character", kLian + "abc", "abc", 3},
    {"after two double-byte characters", kLian + kLian + "Q", "Q", 5},
    {"a high byte swallows the next letter", "\x80" "abc", "abc", -1},
    {"a high byte swallows the next letter, later match", "\x80" "aXbc", "bc", 4},
    {"empty fragment in a text", "abc", "", 1},
    {"empty fragment in an empty text", "", "", -1},
    {"text ending in a lone lead byte", "a\xC1", "z", -1},
    {"text ending in a lone lead byte, fragment at its start", "ab\xC1", "\xC1", 3},
    {"a lone lead byte after a character", "\xB0\xA1\xC1", "\xC1", 3},
    {"the game's fragment inside a title", "Go" + kGameTitleFragment + " 2.0", kGameTitleFragment, 3},
    {"only 连连看 of the fragment", "\xC1\xAC\xC1\xAC\xBF\xB4", kGameTitleFragment, -1},
};

class FindTextTest : public ::testing::TestWithParam<FindTextCase> {};

TEST_P(FindTextTest, FindsTheFirstMatchOnACharacterBoundary) {
    const FindTextCase& c = GetParam();
    EXPECT_EQ(findText(c.text, c.fragment), c.position);
}

INSTANTIATE_TEST_SUITE_P(Table, FindTextTest, ::testing::ValuesIn(kFindTextCases));

// --- findWindowHandle

class WindowFinderTest : public ::testing::Test {
protected:
    // The defaults give a visible window of class "Game" with process id 0, which no process added
    // in these tests has.
    WindowHandle addTopLevel(const std::string& title, const std::string& className = "Game",
                             std::uint32_t processId = 0, bool visible = true) {
        FakeWindow window;
        window.title = title;
        window.className = className;
        window.processId = processId;
        window.visible = visible;
        return platform.addWindow(window);
    }

    // times counts findWindowHandle calls that walked the windows, each asking once for the
    // desktop window. processListings counts process snapshots, and zero open snapshots means each
    // one was closed.
    void expectListingsTakenAndReleased(std::size_t times, std::size_t processListings) {
        EXPECT_EQ(platform.countCalls("CreateToolhelp32Snapshot"), processListings);
        EXPECT_EQ(platform.countCalls("GetDesktopWindow"), times);
        EXPECT_EQ(platform.openSnapshots(), 0u);
    }

    FakePlatform platform;
    const std::string gameTitle = "\xC1\xB7\xCF\xB0 - " + kGameTitleFragment;  // 练习 - 连连看角色
};

// A matching window and process exist, yet with every filter empty, or starting with a zero byte,
// -1 comes back before any platform call.
TEST_F(WindowFinderTest, AllFiltersEmptyListsNothing) {
    addTopLevel(gameTitle);
    platform.addProcess(100, 0, "game.exe");

    EXPECT_EQ(findWindowHandle(platform), -1);
    EXPECT_EQ(findWindowHandle(platform, "", "", ""), -1);
    EXPECT_EQ(findWindowHandle(platform, std::string("\0x", 2), "", ""), -1);  // a text ends at its zero byte
    EXPECT_EQ(platform.countCalls("CreateToolhelp32Snapshot"), 0u);
    EXPECT_EQ(platform.countCalls("GetWindow"), 0u);
    EXPECT_TRUE(platform.calls.empty());
}

TEST_F(WindowFinderTest, TopmostOfTwoMatchingWindowsWins) {
    const WindowHandle lower = addTopLevel(gameTitle + " 1");
    const WindowHandle upper = addTopLevel(kGameTitleFragment + " 2");
    // zOrder lists windows topmost first; swapping the two swaps the winner, so the first match in
    // walk order wins.
    platform.zOrder = {upper, lower};

    EXPECT_EQ(findWindowHandle(platform, "", "", kGameTitleFragment), upper);

    platform.zOrder = {lower, upper};
    EXPECT_EQ(findWindowHandle(platform, "", "", kGameTitleFragment), lower);
    // The window list is built afresh on every call; the process list, only
    // read to match a process name, is not built at all without one.
    expectListingsTakenAndReleased(2, 0);
    // No process is recorded in this test, so the process filter fails every window; this call is
    // the only one that takes a process snapshot.
    EXPECT_EQ(findWindowHandle(platform, "game.exe", "", kGameTitleFragment), -1);
    expectListingsTakenAndReleased(3, 1);
}

// Nothing is kept between calls: a window added or removed is seen by the very next call.
TEST_F(WindowFinderTest, SeesTheDesktopAsItIsAtEachCall) {
    EXPECT_EQ(findWindowHandle(platform, "", "", kGameTitleFragment), -1);
    const WindowHandle game = addTopLevel(gameTitle);
    EXPECT_EQ(findWindowHandle(platform, "", "", kGameTitleFragment), game);
    platform.removeWindow(game);
    EXPECT_EQ(findWindowHandle(platform, "", "", kGameTitleFragment), -1);
}

// A hidden window fails whichever filter is set, and a shown match below it is found instead.
TEST_F(WindowFinderTest, HiddenWindowNeverPasses) {
    const WindowHandle hidden = addTopLevel(gameTitle, "Game", 0, false);
    EXPECT_EQ(findWindowHandle(platform, "", "", kGameTitleFragment), -1);
    EXPECT_EQ(findWindowHandle(platform, "", "Game", ""), -1);

    const WindowHandle shown = addTopLevel(gameTitle);
    platform.zOrder = {hidden, shown};
    EXPECT_EQ(findWindowHandle(platform, "", "", kGameTitleFragment), shown);
}

// The fragment is five two-byte characters. A title holding only some of them fails. So does one
// whose bytes are shifted by a leading \xB0 lead byte, and one with the last character cut off.
TEST_F(WindowFinderTest, TitleMustHoldAllFiveCharactersOnCharacterBoundaries) {
    addTopLevel("\xC1\xAC\xC1\xAC\xBF\xB4");                         // 连连看 alone
    addTopLevel("\xC1\xAC\xC1\xAC\xBF\xB4\xBD\xC7");                 // 连连看角
    addTopLevel("\xB0" + kGameTitleFragment + "x");                  // the bytes straddle characters
    addTopLevel(kGameTitleFragment.substr(0, 9));                    // last character cut off
    EXPECT_EQ(findWindowHandle(platform, "", "", kGameTitleFragment), -1);

    const WindowHandle game = addTopLevel(gameTitle);
    EXPECT_EQ(findWindowHandle(platform, "", "", kGameTitleFragment), game);
}

// Every process with the exe name counts, so windows of both 100 and 300 pass and z-order decides
// between them. The window of 400 has no process record and fails.
TEST_F(WindowFinderTest, ProcessFilterAcceptsAnyProcessSharingTheName) {
    platform.addProcess(100, 0, "game.exe");
    platform.addProcess(200, 0, "other.exe");
    platform.addProcess(300, 0, "game.exe");
    const WindowHandle other = addTopLevel("other", "Game", 200);
    const WindowHandle stranger = addTopLevel("no process record", "Game", 400);
    const WindowHandle second = addTopLevel("second", "Game", 300);
    const WindowHandle first = addTopLevel("first", "Game", 100);
    platform.zOrder = {other, stranger, second, first};

    EXPECT_EQ(findWindowHandle(platform, "game.exe"), second);

    platform.zOrder = {other, stranger, first, second};
    EXPECT_EQ(findWindowHandle(platform, "game.exe"), first);
    EXPECT_EQ(findWindowHandle(platform, "other.exe"), other);
}

// Exe names are compared whole and byte for byte.
TEST_F(WindowFinderTest, ProcessFilterIsCaseSensitive) {
    platform.addProcess(100, 0, "game.exe");
    addTopLevel("window", "Game", 100);

    EXPECT_EQ(findWindowHandle(platform, "Game.exe"), -1);
    EXPECT_EQ(findWindowHandle(platform, "GAME.EXE"), -1);
    EXPECT_EQ(findWindowHandle(platform, "game"), -1);  // equality, not a fragment
}

// A failed process snapshot makes the process filter fail, while a title filter alone still finds
// the window.
TEST_F(WindowFinderTest, FailedProcessSnapshotFailsEveryProcessFilter) {
    platform.addProcess(100, 0, "game.exe");
    const WindowHandle game = addTopLevel(gameTitle, "Game", 100);
    platform.processSnapshotFails = true;

    EXPECT_EQ(findWindowHandle(platform, "game.exe"), -1);
    EXPECT_EQ(findWindowHandle(platform, "", "", kGameTitleFragment), game);
}

TEST_F(WindowFinderTest, ProcessAndClassFiltersMustBothPass) {
    platform.addProcess(100, 0, "game.exe");
    platform.addProcess(300, 0, "other.exe");
    addTopLevel("other process, right class", "GameBoard", 300);
    addTopLevel("right process, other class", "Lobby", 100);
    const WindowHandle board = addTopLevel("right process, right class", "GameBoard", 100);

    EXPECT_EQ(findWindowHandle(platform, "game.exe", "GameBoard"), board);
    EXPECT_EQ(findWindowHandle(platform, "game.exe", "gameboard"), -1);  // class names are compared exactly
    EXPECT_EQ(findWindowHandle(platform, "other.exe", "Lobby"), -1);
}

// Only the window passing all three filters is found. Leaving the process filter empty still finds
// it, and a process name no window has fails it.
TEST_F(WindowFinderTest, EveryFilterThatIsSetMustPass) {
    platform.addProcess(100, 0, "game.exe");
    addTopLevel(gameTitle, "Lobby", 100);
    addTopLevel("board", "GameBoard", 100);
    const WindowHandle game = addTopLevel(gameTitle, "GameBoard", 100);

    EXPECT_EQ(findWindowHandle(platform, "game.exe", "GameBoard", kGameTitleFragment), game);
    EXPECT_EQ(findWindowHandle(platform, "", "GameBoard", kGameTitleFragment), game);
    EXPECT_EQ(findWindowHandle(platform, "other.exe", "GameBoard", kGameTitleFragment), -1);
}

}  // namespace
}  // namespace morvish
