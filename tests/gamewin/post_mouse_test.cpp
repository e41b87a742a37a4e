/*
 * Tests postMouse, clientOriginOnScreen and cursorInClient against a FakePlatform, which records
 * each posted message and each platform call, so every test asserts on platform.posted,
 * platform.calls or countCalls afterwards. The fixture adds one window whose client area starts at
 * screen (100, 50). Two parameter tables fix the message sequence for each button and action code,
 * and the packing of x and y into a 32-bit lParam with wrap-around. The other tests cover
 * coordinates taken from the cursor, the desktop lookup chain used for window 0, and how a refused
 * post is reported.
 */
#include "gamewin/post_mouse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "fake/fake_platform.h"
#include "platform/win32_values.h"

namespace morvish {

namespace fake {
// Readable failure messages; local to this file (found by argument lookup).
static std::ostream& operator<<(std::ostream& out, const PostedMessage& m) {
    return out << "{window 0x" << std::hex << m.window << ", message 0x" << m.message << std::dec << ", wParam "
               << m.wParam << ", lParam " << m.lParam << "}";
}
}  // namespace fake

namespace {

using fake::FakePlatform;
using fake::FakeWindow;
using fake::PostedMessage;
using namespace win32;

// Added to the packed position in the lParam of the wheel and context-menu messages, as the S
// entries and kPackedCases show; in hex it is 0x017F0249.
constexpr std::uint32_t kScreenOffset = 25100873;

// What a 32-bit value looks like once posted: zero-extended, as MAKELPARAM does.
std::intptr_t asLParam(std::uint32_t value) { return static_cast<std::intptr_t>(std::uintptr_t{value}); }

class PostMouseTest : public ::testing::Test {
protected:
    // This origin is what the cursor-based tests subtract: cursor (500, 400) becomes client (400,
    // 350).
    PostMouseTest() {
        FakeWindow game;
        game.title = "game";
        game.clientOrigin = {100, 50};
        target = platform.addWindow(game);
    }

    FakePlatform platform;
    WindowHandle target = 0;
};

// --- every button and action, for a window and coordinates given

enum class Carries { Position, ScreenPosition };

// One expected message: its id, its wParam, and which of the two packed positions its lParam must
// carry.
struct Expected {
    std::uint32_t message;
    std::uint32_t wParam;
    Carries lParam;
};

struct ButtonActionCase {
    std::int32_t button;
    std::int32_t action;
    std::vector<Expected> messages;
};

std::ostream& operator<<(std::ostream& out, const ButtonActionCase& c) {
    return out << "button " << c.button << ", action " << c.action;
}

// P and S shorten the tables below; kMove and kContextMenu are the two messages shared by several
// buttons.
constexpr Carries P = Carries::Position;
constexpr Carries S = Carries::ScreenPosition;
const Expected kMove{WM_MOUSEMOVE, 2, P};
const Expected kContextMenu{WM_CONTEXTMENU, 132782, S};

// Button codes 0 and 1 are both left, 2 is right, 3 middle, 4 and 5 the wheel. Action 0 or 1
// clicks, 2 adds a double click, 3 is down only and 4 up only. Any other code gives the move
// alone, and the right button's context menu comes last even when the action posts no button
// message.
const std::vector<ButtonActionCase> kButtonActionCases = {
    // left: 0 and 1 are the same button, 0 and 1 the same action
    {0, 0, {kMove, {WM_LBUTTONDOWN, 1, P}, {WM_LBUTTONUP, 0, P}}},
    {0, 1, {kMove, {WM_LBUTTONDOWN, 1, P}, {WM_LBUTTONUP, 0, P}}},
    {1, 0, {kMove, {WM_LBUTTONDOWN, 1, P}, {WM_LBUTTONUP, 0, P}}},
    {1, 1, {kMove, {WM_LBUTTONDOWN, 1, P}, {WM_LBUTTONUP, 0, P}}},
    {0, 2, {kMove, {WM_LBUTTONDOWN, 1, P}, {WM_LBUTTONUP, 0, P}, {WM_LBUTTONDBLCLK, 0, P}}},
    {1, 2, {kMove, {WM_LBUTTONDOWN, 1, P}, {WM_LBUTTONUP, 0, P}, {WM_LBUTTONDBLCLK, 0, P}}},
    {0, 3, {kMove, {WM_LBUTTONDOWN, 1, P}}},
    {0, 4, {kMove, {WM_LBUTTONUP, 0, P}}},
    {0, 5, {kMove}},
    {0, -1, {kMove}},
    // right: the context menu follows whatever the action posted, even nothing
    {2, 0, {kMove, {WM_RBUTTONDOWN, 2, P}, {WM_RBUTTONUP, 2, P}, kContextMenu}},
    {2, 1, {kMove, {WM_RBUTTONDOWN, 2, P}, {WM_RBUTTONUP, 2, P}, kContextMenu}},
    {2, 2, {kMove, {WM_RBUTTONDOWN, 2, P}, {WM_RBUTTONUP, 2, P}, {WM_RBUTTONDBLCLK, 0, P}, kContextMenu}},
    {2, 3, {kMove, {WM_RBUTTONDOWN, 2, P}, kContextMenu}},
    {2, 4, {kMove, {WM_RBUTTONUP, 2, P}, kContextMenu}},
    {2, 9, {kMove, kContextMenu}},
    // middle
    {3, 0, {kMove, {WM_MBUTTONDOWN, 16, P}, {WM_MBUTTONUP, 0, P}}},
    {3, 2, {kMove, {WM_MBUTTONDOWN, 16, P}, {WM_MBUTTONUP, 0, P}, {WM_MBUTTONDBLCLK, 0, P}}},
    {3, 3, {kMove, {WM_MBUTTONDOWN, 16, P}}},
    {3, 4, {kMove, {WM_MBUTTONUP, 0, P}}},
    {3, 7, {kMove}},
    // wheel: one message, no move, whatever the action
    {4, 0, {{WM_MOUSEWHEEL, 0x00780010, S}}},
    {4, 2, {{WM_MOUSEWHEEL, 0x00780010, S}}},
    {4, 9, {{WM_MOUSEWHEEL, 0x00780010, S}}},
    {5, 0, {{WM_MOUSEWHEEL, 0xFF880010, S}}},
    {5, 3, {{WM_MOUSEWHEEL, 0xFF880010, S}}},
    // no button: the move alone
    {6, 0, {kMove}},
    {6, 2, {kMove}},
    {-1, 0, {kMove}},
    {-4, 4, {kMove}},
};

class PostMouseButtonActionTest : public PostMouseTest,
                                  public ::testing::WithParamInterface<ButtonActionCase> {};

TEST_P(PostMouseButtonActionTest, PostsExactlyTheMessagesOfTheButtonAndAction) {
    const ButtonActionCase& c = GetParam();
    // 40 + 200 * 65536 is 0x00C80028, with x in the low half and y in the high half.
    const std::uint32_t position = 40 + 200 * 65536;

    postMouse(platform, target, 40, 200, c.button, c.action);

    std::vector<PostedMessage> expected;
    for (const Expected& e : c.messages) {
        // P messages carry the packed client position; S messages carry it plus kScreenOffset, in
        // 32-bit arithmetic.
        const std::uint32_t lParam = e.lParam == P ? position : position + kScreenOffset;
        expected.push_back({target, e.message, e.wParam, asLParam(lParam)});
    }
    EXPECT_EQ(platform.posted, expected);
}

INSTANTIATE_TEST_SUITE_P(EveryCode, PostMouseButtonActionTest, ::testing::ValuesIn(kButtonActionCases));

// With button and action left out, postMouse posts the same three messages as button 0 with action
// 0.
TEST_F(PostMouseTest, OmittedButtonAndActionAreALeftClick) {
    postMouse(platform, target, 40, 200);

    const std::intptr_t position = 40 + 200 * 65536;
    const std::vector<PostedMessage> expected = {{target, WM_MOUSEMOVE, 2, position},
                                                 {target, WM_LBUTTONDOWN, 1, position},
                                                 {target, WM_LBUTTONUP, 0, position}};
    EXPECT_EQ(platform.posted, expected);
}

// --- the packed position: an arithmetic sum in 32-bit wrap-around

struct PackedCase {
    std::int32_t x;
    std::int32_t y;
    std::uint32_t position;        // lParam of the move and the buttons
    std::uint32_t screenPosition;  // lParam of the wheel and the context menu
};

std::ostream& operator<<(std::ostream& out, const PackedCase& c) { return out << "x " << c.x << ", y " << c.y; }

// Each row is x + y * 65536 in unsigned 32-bit arithmetic, then kScreenOffset added the same way.
// Worked: x = -1, y = 5 gives 327680 - 1 = 0x0004FFFF. For x = 0, y = -300 it gives 0xFED40000,
// and adding 0x017F0249 makes 0x100530249, which wraps to 0x00530249.
const std::vector<PackedCase> kPackedCases = {
    {0, 0, 0, 25100873},
    {40, 200, 0x00C80028, 0x00C80028 + 0x017F0249},
    // a negative x borrows one from the y half
    {-1, 5, 0x0004FFFF, 0x0004FFFF + 0x017F0249},
    {-1, 0, 0xFFFFFFFF, 25100872},
    // a negative y fills the high half
    {0, -1, 0xFFFF0000, 0xFFFF0000 + 0x017F0249},
    {10, -2, 0xFFFE000A, 0xFFFE000A + 0x017F0249},
    // bits of y above the lowest 16 fall off the top
    {3, 65536, 3, 3 + 25100873},
    {3, 65537, 0x00010003, 0x00010003 + 0x017F0249},
    // x beyond 16 bits carries into the y half
    {65536 + 7, 1, 0x00020007, 0x00020007 + 0x017F0249},
    {0x7FFFFFFF, 1, 0x8000FFFF, 0x8000FFFF + 0x017F0249},
    {INT32_MIN, INT32_MIN, 0x80000000, 0x80000000 + 0x017F0249},
    // the offset carries across the halves when x is large
    {65000, 0, 65000, 65000 + 25100873},
    // and wraps when the sum passes 2^32
    {0, -300, 0xFED40000, 0x00530249},
};

class PostMousePackedTest : public PostMouseTest, public ::testing::WithParamInterface<PackedCase> {};

TEST_P(PostMousePackedTest, PacksXPlusYTimes65536WithWrapAround) {
    const PackedCase& c = GetParam();

    // Right button with action 3 posts move, down and context menu, and the wheel posts one
    // message: four lParams, two client positions then two screen positions.
    postMouse(platform, target, c.x, c.y, 2, 3);  // move, right down, context menu
    postMouse(platform, target, c.x, c.y, 5);     // wheel

    ASSERT_EQ(platform.posted.size(), 4u);
    EXPECT_EQ(platform.posted[0].lParam, asLParam(c.position));
    EXPECT_EQ(platform.posted[1].lParam, asLParam(c.position));
    EXPECT_EQ(platform.posted[2].lParam, asLParam(c.screenPosition));
    EXPECT_EQ(platform.posted[3].lParam, asLParam(c.screenPosition));
}

INSTANTIATE_TEST_SUITE_P(Arithmetic, PostMousePackedTest, ::testing::ValuesIn(kPackedCases));

// -1 + 5 * 65536 leaves 65535 in the low half and borrows one from y, so the high half reads 4.
TEST_F(PostMouseTest, NegativeXGivesLowHalf65535AndHighHalfFour) {
    postMouse(platform, target, -1, 5);

    const auto lParam = static_cast<std::uint32_t>(platform.posted.at(0).lParam);
    EXPECT_EQ(lParam & 0xFFFF, 65535u);
    EXPECT_EQ(lParam >> 16, 4u);
}

TEST_F(PostMouseTest, PostsThirtyTwoBitValuesZeroExtended) {
    // The wheel's wParam 0xFF880010 and the lParams built from y = -1 have the top bit set. They
    // must arrive zero-extended, so with a 64-bit intptr_t the move's lParam 0xFFFF0000 stays
    // positive rather than turning negative.
    postMouse(platform, target, 0, -1, 5);  // high bit set in both wParam and lParam
    postMouse(platform, target, 0, -1, 0, 3);

    ASSERT_EQ(platform.posted.size(), 3u);
    EXPECT_EQ(platform.posted[0].wParam, std::uintptr_t{0xFF880010});
    EXPECT_EQ(platform.posted[0].lParam, asLParam(0xFFFF0000u + kScreenOffset));
    EXPECT_EQ(platform.posted[1].lParam, asLParam(0xFFFF0000u));
    if (sizeof(std::intptr_t) > 4) {
        EXPECT_GT(platform.posted[1].lParam, 0);
    }
}

// --- the default point: the cursor relative to the window's client origin

TEST_F(PostMouseTest, OmittedCoordinatesComeFromTheCursorInClientCoordinates) {
    platform.cursor = {500, 400};

    postMouse(platform, target);

    const std::intptr_t position = (500 - 100) + (400 - 50) * 65536;
    ASSERT_EQ(platform.posted.size(), 3u);
    for (const PostedMessage& m : platform.posted) EXPECT_EQ(m.lParam, position);
}

TEST_F(PostMouseTest, EachOmittedCoordinateIsTakenOnItsOwn) {
    platform.cursor = {500, 400};

    // Only the missing coordinate comes from the cursor: the first call packs (0, 350) and the
    // second (400, 0). Each call posts three messages, hence indices 0 and 3.
    postMouse(platform, target, 0, std::nullopt);  // x given as 0 stays 0
    postMouse(platform, target, std::nullopt, 0);

    ASSERT_EQ(platform.posted.size(), 6u);
    EXPECT_EQ(platform.posted[0].lParam, 0 + 350 * 65536);
    EXPECT_EQ(platform.posted[3].lParam, 400 + 0 * 65536);
}

TEST_F(PostMouseTest, CursorLeftOfTheClientAreaGivesNegativeCoordinates) {
    platform.cursor = {90, 45};

    postMouse(platform, target, std::nullopt, std::nullopt, 4);

    // Cursor (90, 45) minus origin (100, 50) is (-10, -5); button 4 posts only the wheel message,
    // whose lParam adds kScreenOffset to that packed value.
    EXPECT_EQ(platform.posted.at(0).lParam, asLParam(static_cast<std::uint32_t>(-10 + -5 * 65536) + kScreenOffset));
}

TEST_F(PostMouseTest, QueriesTheCursorOnlyWhenACoordinateIsMissing) {
    postMouse(platform, target, 40, 200);
    postMouse(platform, target, 41, 201);
    EXPECT_EQ(platform.countCalls("GetCursorPos"), 0u);
    EXPECT_EQ(platform.countCalls("ClientToScreen"), 0u);
    EXPECT_EQ(platform.countCalls("FindWindowA"), 0u);  // a given window is used unchanged

    postMouse(platform, target, 40, std::nullopt);
    postMouse(platform, target, std::nullopt, 200);
    EXPECT_EQ(platform.countCalls("GetCursorPos"), 2u);
    EXPECT_EQ(platform.countCalls("ClientToScreen"), 2u);
    // ClientToScreen is asked for the window's client (0, 0), which gives the origin to subtract
    // from the cursor.
    for (const auto& call : platform.calls) {
        if (call.name != "ClientToScreen") continue;
        EXPECT_EQ(call.args, (std::vector<std::intptr_t>{target, 0, 0}));  // the window's client (0, 0)
    }
}

TEST_F(PostMouseTest, AGivenWindowIsUsedWithoutAnyTest) {
    // Handle -1 names no window in the fake, yet all three messages are addressed to it and
    // IsWindow is never called.
    postMouse(platform, -1, 1, 2);

    ASSERT_EQ(platform.posted.size(), 3u);
    for (const PostedMessage& m : platform.posted) EXPECT_EQ(m.window, -1);
    EXPECT_EQ(platform.countCalls("IsWindow"), 0u);
}

// --- window 0: the desktop's icon view

TEST_F(PostMouseTest, WindowZeroPostsToTheDesktopIconView) {
    // The parent links are read back so the lookups below can be checked against the handles each
    // step was given.
    const WindowHandle listView = platform.addDesktopIconView();
    const WindowHandle defView = platform.window(listView).parent;
    const WindowHandle progman = platform.window(defView).parent;
    platform.window(listView).clientOrigin = {20, 30};
    // Cursor (25, 37) minus the list view's origin (20, 30) gives client (5, 7).
    platform.cursor = {25, 37};

    postMouse(platform, 0);

    std::vector<fake::RecordedCall> lookups;
    for (const auto& call : platform.calls) {
        if (call.name == "FindWindowA" || call.name == "FindWindowExA") lookups.push_back(call);
    }
    // The lookups run Progman by class and title first, then SHELLDLL_DefView under it, then
    // SysListView32 under that, each with 0 as the child to search after.
    ASSERT_EQ(lookups.size(), 3u);
    EXPECT_EQ(lookups[0].text, "Progman|Program Manager");
    EXPECT_EQ(lookups[1].args, (std::vector<std::intptr_t>{progman, 0}));
    EXPECT_EQ(lookups[1].text, "SHELLDLL_DefView|<null>");
    EXPECT_EQ(lookups[2].args, (std::vector<std::intptr_t>{defView, 0}));
    EXPECT_EQ(lookups[2].text, "SysListView32|<null>");

    const std::vector<PostedMessage> expected = {{listView, WM_MOUSEMOVE, 2, 5 + 7 * 65536},
                                                 {listView, WM_LBUTTONDOWN, 1, 5 + 7 * 65536},
                                                 {listView, WM_LBUTTONUP, 0, 5 + 7 * 65536}};
    EXPECT_EQ(platform.posted, expected);
}

TEST_F(PostMouseTest, WindowZeroWithoutProgmanPostsToWindowZeroAtTheScreenCursor) {
    platform.cursor = {300, 200};
    // With window 0 kept, the cursor is packed as it stands on screen: (300, 200), with no origin
    // subtracted.
    platform.foreground = target;  // must not be consulted: the cursor stays in screen coordinates

    postMouse(platform, 0, std::nullopt, std::nullopt, 2, 0);

    ASSERT_EQ(platform.posted.size(), 4u);
    for (const PostedMessage& m : platform.posted) EXPECT_EQ(m.window, 0);
    EXPECT_EQ(platform.posted[0].lParam, 300 + 200 * 65536);
    EXPECT_EQ(platform.posted[3].lParam, 300 + 200 * 65536 + std::intptr_t{kScreenOffset});
    EXPECT_EQ(platform.countCalls("FindWindowExA"), 2u);  // the chain goes on with 0 as parent
    EXPECT_EQ(platform.countCalls("ClientToScreen"), 0u);
    EXPECT_EQ(platform.countCalls("GetForegroundWindow"), 0u);
}

TEST_F(PostMouseTest, WindowZeroPassesEachLookupResultOnUntested) {
    // No Progman, but a top-level list view: the last lookup, under parent 0, finds it.
    FakeWindow stray;
    stray.className = "SysListView32";
    const WindowHandle listView = platform.addWindow(stray);

    postMouse(platform, 0, 1, 1);

    ASSERT_EQ(platform.posted.size(), 3u);
    for (const PostedMessage& m : platform.posted) EXPECT_EQ(m.window, listView);
}

// --- the two queries

TEST_F(PostMouseTest, ClientOriginIsTheScreenPositionOfClientZero) {
    EXPECT_EQ(clientOriginOnScreen(platform, target).x, 100);
    EXPECT_EQ(clientOriginOnScreen(platform, target).y, 50);
}

TEST_F(PostMouseTest, ClientOriginOfWindowZeroIsTheForegroundWindows) {
    FakeWindow front;
    front.clientOrigin = {7, 9};
    platform.foreground = platform.addWindow(front);

    // For window 0 the origin is that of the foreground window, found with one GetForegroundWindow
    // call.
    const Point origin = clientOriginOnScreen(platform, 0);

    EXPECT_EQ(origin.x, 7);
    EXPECT_EQ(origin.y, 9);
    EXPECT_EQ(platform.countCalls("GetForegroundWindow"), 1u);
}

TEST_F(PostMouseTest, ClientOriginOfAnUnknownWindowIsZero) {
    // 0x7777 is no window in the fake, and a foreground of 0 gives no window either; both come
    // back as (0, 0).
    const Point unknown = clientOriginOnScreen(platform, 0x7777);
    platform.foreground = 0;
    const Point noForeground = clientOriginOnScreen(platform, 0);

    EXPECT_EQ(unknown.x, 0);
    EXPECT_EQ(unknown.y, 0);
    EXPECT_EQ(noForeground.x, 0);
    EXPECT_EQ(noForeground.y, 0);
}

TEST_F(PostMouseTest, CursorInClientOfWindowZeroIsTheScreenCursorUnchanged) {
    platform.cursor = {-3, 1200};
    platform.foreground = target;

    // For window 0 the screen cursor comes back as it is, with no conversion and no foreground
    // lookup.
    const Point point = cursorInClient(platform, 0);

    EXPECT_EQ(point.x, -3);
    EXPECT_EQ(point.y, 1200);
    EXPECT_EQ(platform.countCalls("ClientToScreen"), 0u);
    EXPECT_EQ(platform.countCalls("GetForegroundWindow"), 0u);
}

TEST_F(PostMouseTest, CursorInClientWrapsAroundAt32Bits) {
    platform.cursor = {INT32_MIN, 0};
    platform.window(target).clientOrigin = {1, INT32_MIN};

    // The subtraction wraps at 32 bits: INT32_MIN - 1 becomes INT32_MAX, and 0 - INT32_MIN becomes
    // INT32_MIN.
    const Point point = cursorInClient(platform, target);

    EXPECT_EQ(point.x, INT32_MAX);
    EXPECT_EQ(point.y, INT32_MIN);
}

// A refused post is reported, and the rest of the click is still posted: the
// caller decides whether to go on.
TEST_F(PostMouseTest, GivesBackTheFirstRefusalAndStillPostsTheRest) {
    EXPECT_TRUE(postMouse(platform, target, 40, 200).posted);
    platform.postRefusalError = win32::ERROR_NOT_ENOUGH_QUOTA;
    // The first click took three posts, so a count of four lets only the second click's move
    // through; its down and up are refused and recorded in refusedPosts.
    platform.postsBeforeRefusal = 4;  // the first click, then the next move
    const PostResult result = postMouse(platform, target, 40, 200);
    EXPECT_FALSE(result.posted);
    EXPECT_EQ(result.lastError, win32::ERROR_NOT_ENOUGH_QUOTA);
    EXPECT_EQ(platform.posted.size(), 4u);
    EXPECT_EQ(platform.refusedPosts.size(), 2u) << "down and up were tried too";
}

TEST_F(PostMouseTest, APostToNoWindowIsRefusedAsAnInvalidHandle) {
    // Handle -1 is no window in the fake, so the post fails and the result carries
    // ERROR_INVALID_WINDOW_HANDLE.
    const PostResult result = postMouse(platform, -1, 40, 200);
    EXPECT_FALSE(result.posted);
    EXPECT_EQ(result.lastError, win32::ERROR_INVALID_WINDOW_HANDLE);
}

}  // namespace
}  // namespace morvish
