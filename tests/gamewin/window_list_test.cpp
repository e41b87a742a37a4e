/*
 * Checks listWindows against FakePlatform, whose top-level windows the fixture adds and whose
 * recorded calls the tests read back. Each test fills a WindowInfo vector and checks either the
 * records and count it returns or the order and arguments of the platform calls behind them.
 * Together they pin down several behaviours: the walk starts at the desktop and follows each next
 * sibling, only visible windows are kept by default, text fields are cut to fit a 255-byte buffer,
 * and any previous contents of the list are dropped.
 */
#include "gamewin/window_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake/fake_platform.h"
#include "platform/win32_values.h"

namespace morvish {
namespace {

using fake::FakePlatform;
using fake::FakeWindow;

class WindowListTest : public ::testing::Test {
protected:
    // The window gets no parent, so the fake treats it as a child of the desktop and the walk
    // reaches it; the returned handle is the one the fake assigned.
    WindowHandle addTopLevel(const std::string& title, const std::string& className, bool visible = true,
                             std::uint32_t processId = 0, std::uint32_t threadId = 0) {
        FakeWindow window;
        window.title = title;
        window.className = className;
        window.visible = visible;
        window.processId = processId;
        window.threadId = threadId;
        return platform.addWindow(window);
    }

    FakePlatform platform;
};

TEST_F(WindowListTest, ListsVisibleTopLevelWindowsInZOrderByDefault) {
    const WindowHandle first = addTopLevel("first", "ClassA", true, 100, 1000);
    const WindowHandle hidden = addTopLevel("hidden", "ClassB", false, 200, 2000);
    const WindowHandle last = addTopLevel("last", "ClassC", true, 300, 3000);
    // The z-order is set opposite to the order of addition. list[0] is expected to be last, which
    // shows the listing follows zOrder rather than the order of addWindow.
    platform.zOrder = {last, hidden, first};
    FakeWindow child;
    child.parent = first;
    child.title = "child";
    // This child of first is never expected in the result, so only the desktop's direct children
    // are listed.
    platform.addWindow(child);
    std::vector<WindowInfo> list;

    const std::size_t count = listWindows(platform, list);

    // Three windows hang off the desktop, but the hidden one is skipped by default, which leaves
    // 2.
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].handle, last);
    EXPECT_EQ(list[0].title, "last");
    EXPECT_EQ(list[0].className, "ClassC");
    EXPECT_EQ(list[0].processId, 300u);
    EXPECT_EQ(list[0].threadId, 3000u);
    EXPECT_EQ(list[1].handle, first);
    EXPECT_EQ(list[1].title, "first");
    EXPECT_EQ(list[1].className, "ClassA");
    EXPECT_EQ(list[1].processId, 100u);
    EXPECT_EQ(list[1].threadId, 1000u);
}

// No zOrder is set here, so the expected order is the order in which the windows were added; the
// false argument keeps the hidden one.
TEST_F(WindowListTest, VisibleOnlyFalseListsHiddenWindowsToo) {
    const WindowHandle shown = addTopLevel("shown", "A");
    const WindowHandle hidden = addTopLevel("hidden", "B", false, 7, 70);
    std::vector<WindowInfo> list;

    EXPECT_EQ(listWindows(platform, list, false), 2u);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].handle, shown);
    EXPECT_EQ(list[1].handle, hidden);
    EXPECT_EQ(list[1].title, "hidden");
    EXPECT_EQ(list[1].processId, 7u);
}

TEST_F(WindowListTest, WalksFromTheDesktopsFirstChildThroughEachNext) {
    const WindowHandle a = addTopLevel("a", "A");
    const WindowHandle b = addTopLevel("b", "B");
    std::vector<WindowInfo> list;

    listWindows(platform, list);

    std::vector<std::vector<std::intptr_t>> walk;
    for (const auto& call : platform.calls) {
        if (call.name == "GetWindow") walk.push_back(call.args);
    }
    // The desktop's GW_CHILD yields a, a's GW_HWNDNEXT yields b, and b's GW_HWNDNEXT finds nothing
    // more. Exactly three GetWindow calls are therefore expected.
    const std::vector<std::vector<std::intptr_t>> expected = {
        {FakePlatform::kDesktop, win32::GW_CHILD}, {a, win32::GW_HWNDNEXT}, {b, win32::GW_HWNDNEXT}};
    EXPECT_EQ(walk, expected);
}

TEST_F(WindowListTest, ReadsTitleThenClassNameWithLimit255) {
    const WindowHandle window = addTopLevel("title", "Class");
    std::vector<WindowInfo> list;

    listWindows(platform, list);

    std::vector<std::string> reads;
    for (const auto& call : platform.calls) {
        if (call.name == "GetWindowTextA" || call.name == "GetClassNameA") {
            // Both text reads must pass the window and a count of 255.
            EXPECT_EQ(call.args, (std::vector<std::intptr_t>{window, 255}));
        }
        // With the walk calls filtered out, what remains is the per-window sequence: visibility is
        // checked first, then title, class name and owner ids.
        if (call.name != "GetWindow" && call.name != "GetDesktopWindow") reads.push_back(call.name);
    }
    const std::vector<std::string> expected = {"IsWindowVisible", "GetWindowTextA", "GetClassNameA",
                                               "GetWindowThreadProcessId"};
    EXPECT_EQ(reads, expected);
}

// A 255-byte buffer keeps one byte for the terminator, so 300 characters come back as 254. A
// 254-byte title fits exactly, and the 253-byte class name stays 253 with no padding.
TEST_F(WindowListTest, TitleAndClassNameAreCutAt254Bytes) {
    addTopLevel(std::string(300, 'T'), std::string(300, 'C'));
    addTopLevel(std::string(254, 't'), std::string(253, 'c'));
    std::vector<WindowInfo> list;

    listWindows(platform, list);

    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].title, std::string(254, 'T'));
    EXPECT_EQ(list[0].className, std::string(254, 'C'));
    EXPECT_EQ(list[1].title, std::string(254, 't'));
    EXPECT_EQ(list[1].className, std::string(253, 'c'));
}

TEST_F(WindowListTest, EmptyDesktopReplacesThePreviousListWithNothing) {
    // The stale record must vanish, which shows the list is replaced and not appended to.
    std::vector<WindowInfo> list = {{0x1234, 1, 2, "Stale", "stale"}};

    EXPECT_EQ(listWindows(platform, list), 0u);
    EXPECT_TRUE(list.empty());
}

TEST_F(WindowListTest, OnlyHiddenWindowsReplaceThePreviousListWithNothing) {
    addTopLevel("hidden", "B", false);
    std::vector<WindowInfo> list = {{0x1234, 1, 2, "Stale", "stale"}};

    EXPECT_EQ(listWindows(platform, list), 0u);
    EXPECT_TRUE(list.empty());
}

// Text reads whose window vanished mid-walk and wrote nothing: the record keeps
// the blank buffer, still cut to the field's limit, and nothing past it is read.
class SilentTextPlatform : public FakePlatform {
public:
    // Each override records the call as the base fake does but returns 0 without touching the
    // buffer.
    int getWindowTextA(WindowHandle window, char*, int maxCount) override {
        calls.push_back({"GetWindowTextA", {window, maxCount}, {}});
        return 0;
    }
    int getClassNameA(WindowHandle window, char*, int maxCount) override {
        calls.push_back({"GetClassNameA", {window, maxCount}, {}});
        return 0;
    }
};

TEST(WindowListSilentTextTest, UnwrittenTextsStayBlankWithinTheLimit) {
    SilentTextPlatform platform;
    // A default FakeWindow must count as visible, since the default visible-only listing is
    // expected to yield one record.
    platform.addWindow(FakeWindow{});
    std::vector<WindowInfo> list;

    listWindows(platform, list);

    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].title, std::string(254, ' '));
    EXPECT_EQ(list[0].className, std::string(254, ' '));
}

}  // namespace
}  // namespace morvish
