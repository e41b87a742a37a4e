#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "fake/fake_platform.h"
#include "platform/win32_values.h"
#include "solver/burst.h"

namespace morvish {
namespace {

using fake::FakePlatform;
using fake::PostedMessage;
using fake::RecordedCall;

struct Tile {
    CellPos position;
    std::int32_t typeId;
};

// What a left single click at client point (x, y) posts.
std::vector<PostedMessage> leftClick(WindowHandle window, std::int32_t x, std::int32_t y) {
    const std::intptr_t position = x + y * 65536;
    return {{window, win32::WM_MOUSEMOVE, 2, position},
            {window, win32::WM_LBUTTONDOWN, 1, position},
            {window, win32::WM_LBUTTONUP, 0, position}};
}

// The clicks of one removed pair: the first cell, then the second.
std::vector<PostedMessage> pairClicks(WindowHandle window, Point first, Point second) {
    std::vector<PostedMessage> messages = leftClick(window, first.x, first.y);
    const std::vector<PostedMessage> more = leftClick(window, second.x, second.y);
    messages.insert(messages.end(), more.begin(), more.end());
    return messages;
}

// The timer calls made so far, as "SetTimer(window,id,interval)" / "KillTimer(window,id)".
std::vector<std::string> timerCalls(const FakePlatform& platform) {
    std::vector<std::string> result;
    for (const RecordedCall& call : platform.calls) {
        if (call.name != "SetTimer" && call.name != "KillTimer") continue;
        std::string text = call.name + "(";
        for (std::size_t i = 0; i < call.args.size(); ++i) text += (i ? "," : "") + std::to_string(call.args[i]);
        result.push_back(text + ")");
    }
    return result;
}

std::string setTimerCall(WindowHandle window, std::int32_t interval) {
    return "SetTimer(" + std::to_string(window) + ",1000," + std::to_string(interval) + ")";
}

std::string killTimerCall(WindowHandle window) { return "KillTimer(" + std::to_string(window) + ",1000)"; }

bool samePosition(CellPos a, CellPos b) { return flatIndex(a) == flatIndex(b); }

// The image a placed tile carries, so that tests can see it survive a removal.
TileImage imageOf(std::int32_t typeId) { return TileImage(4, static_cast<std::uint8_t>(typeId)); }

// A game window to click and the timer control's hidden window, over a fresh Board.
struct BurstScene {
    BurstScene() {
        fake::FakeWindow game;
        game.title = "game";
        game.clientOrigin = {300, 200};
        gameWindow = platform.addWindow(game);
        const WindowHandle mainWindow = platform.addWindow(fake::FakeWindow{});
        fake::FakeWindow timerControl;
        timerControl.parent = mainWindow;
        timerWindow = platform.addWindow(timerControl);

        createBoard(state);
        state.targetWindow = gameWindow;
        state.burstTimer.window = timerWindow;
    }

    void place(const std::vector<Tile>& tiles) {
        for (const Tile& tile : tiles) {
            Cell& cell = state.board->cell(tile.position);
            cell.typeId = tile.typeId;
            cell.image = imageOf(tile.typeId);
        }
    }

    bool timerRunning() const { return platform.timerRunning(timerWindow, kBurstTimerId); }

    FakePlatform platform;
    SolverState state;
    WindowHandle gameWindow = 0;
    WindowHandle timerWindow = 0;
};

class BurstTest : public testing::Test, protected BurstScene {};

TEST(BurstClickPointTest, ClickPointsOfTheCorners) {
    struct Case {
        CellPos cell;
        Point point;
    };
    const Case cases[] = {{{1, 1}, {29, 197}}, {{19, 1}, {587, 197}}, {{1, 11}, {29, 537}},
                          {{19, 11}, {587, 537}}, {{5, 5}, {153, 333}}};
    for (const Case& c : cases) {
        const Point point = cellClickPoint(c.cell);
        EXPECT_EQ(point.x, c.point.x) << "(" << c.cell.column << ", " << c.cell.row << ")";
        EXPECT_EQ(point.y, c.point.y) << "(" << c.cell.column << ", " << c.cell.row << ")";
    }
}

TEST(BurstCollectPartnersTest, LaterCellsOfTheSameTypeInFlatOrder) {
    Board board;
    for (const Tile& tile : {Tile{{5, 1}, 7}, Tile{{3, 2}, 7}, Tile{{19, 1}, 7}, Tile{{4, 1}, 2}, Tile{{1, 11}, 7},
                             Tile{{2, 1}, 7}}) {
        board.cell(tile.position).typeId = tile.typeId;
    }
    const std::vector<CellPos> partners = collectPartners(board, flatIndex(5, 1), 7);
    // (2, 1) comes before the first cell and (4, 1) is another type; the first cell itself is never listed.
    const std::vector<std::int32_t> expected = {flatIndex(19, 1), flatIndex(3, 2), flatIndex(1, 11)};
    std::vector<std::int32_t> actual;
    for (const CellPos& partner : partners) actual.push_back(flatIndex(partner));
    EXPECT_EQ(actual, expected);
}

// --- one pass: which pair goes, and what is posted for it

struct PassCase {
    const char* name;
    std::vector<Tile> tiles;  // every other cell is empty
    Point firstClick;
    Point secondClick;
    CellPos removed[2];
};

TEST(BurstPassTest, RemovesTheEarliestLinkablePair) {
    const PassCase cases[] = {
        {"the only pair", {{{1, 1}, 1}, {{3, 1}, 1}}, {29, 197}, {91, 197}, {{1, 1}, {3, 1}}},
        {"lower flat index wins the tie", {{{1, 1}, 1}, {{4, 1}, 1}, {{1, 2}, 1}}, {29, 197}, {122, 197},
         {{1, 1}, {4, 1}}},
        {"shut-in first tile is passed over",
         {{{1, 1}, 1}, {{2, 1}, 2}, {{1, 2}, 3}, {{10, 6}, 1}, {{5, 5}, 2}, {{7, 7}, 3}},
         {60, 197},
         {153, 333},
         {{2, 1}, {5, 5}}},
        {"a later partner links when the first does not",
         {{{1, 1}, 1}, {{2, 1}, 2}, {{3, 1}, 1}, {{4, 1}, 3}, {{3, 2}, 4}, {{1, 5}, 1}},
         {29, 197},
         {29, 333},
         {{1, 1}, {1, 5}}},
        // Hidden cells: what covers the board there may hide anything.
        {"hidden cells are never paired, not even with each other",
         {{{1, 1}, kHiddenCell}, {{2, 1}, kHiddenCell}, {{1, 3}, 1}, {{3, 3}, 1}},
         {29, 265},
         {91, 265},
         {{1, 3}, {3, 3}}},
        {"a hidden cell is in the way like a tile",
         {{{1, 1}, 1}, {{2, 1}, kHiddenCell}, {{3, 1}, 1}, {{1, 2}, kHiddenCell}, {{2, 2}, kHiddenCell},
          {{3, 2}, kHiddenCell}, {{10, 6}, 2}, {{12, 6}, 2}},
         {308, 367},
         {370, 367},
         {{10, 6}, {12, 6}}},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        BurstScene scene;
        scene.place(c.tiles);
        armBurstTimer(scene.platform, scene.state);

        runEliminationPass(scene.platform, scene.state);

        EXPECT_EQ(scene.platform.posted, pairClicks(scene.gameWindow, c.firstClick, c.secondClick));
        for (const Tile& tile : c.tiles) {
            const bool removed = samePosition(tile.position, c.removed[0]) || samePosition(tile.position, c.removed[1]);
            const Cell& cell = scene.state.board->cell(tile.position);
            SCOPED_TRACE(testing::Message() << "(" << tile.position.column << ", " << tile.position.row << ")");
            EXPECT_EQ(cell.typeId, removed ? 0 : tile.typeId);
            EXPECT_EQ(cell.image, imageOf(tile.typeId)) << "the image stays until the next read";
        }
        EXPECT_TRUE(scene.timerRunning());
    }
}

TEST_F(BurstTest, PassAfterTheLastPairStopsTheTimer) {
    place({{{1, 1}, 1}, {{3, 1}, 1}});
    armBurstTimer(platform, state);

    runEliminationPass(platform, state);
    ASSERT_EQ(platform.posted.size(), 6u);
    EXPECT_TRUE(timerRunning());

    runEliminationPass(platform, state);
    EXPECT_EQ(platform.posted.size(), 6u);
    EXPECT_FALSE(timerRunning());
    EXPECT_EQ(state.burstTimer.period, 0);
}

TEST_F(BurstTest, ClicksGoToTheTargetWindowOfTheMoment) {
    place({{{1, 1}, 1}, {{2, 1}, 1}, {{1, 3}, 2}, {{2, 3}, 2}});
    runEliminationPass(platform, state);
    // No game window found by the latest trigger: the clicks still go out, to the stored handle.
    state.targetWindow = -1;
    runEliminationPass(platform, state);

    std::vector<PostedMessage> expected = pairClicks(gameWindow, {29, 197}, {60, 197});
    const std::vector<PostedMessage> second = pairClicks(-1, {29, 265}, {60, 265});
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(platform.posted, expected);
}

// --- whole ticks

TEST_F(BurstTest, EmptyBoardTickPostsNothingAndKillsTheTimerOnce) {
    armBurstTimer(platform, state);
    onBurstTick(platform, state);

    EXPECT_TRUE(platform.posted.empty());
    EXPECT_EQ(timerCalls(platform), (std::vector<std::string>{setTimerCall(timerWindow, 1), killTimerCall(timerWindow)}));
    EXPECT_FALSE(timerRunning());
}

TEST_F(BurstTest, TickRemovesAtMost88PairsAndLaterTicksTheRest) {
    // 99 pairs of row neighbours, each of its own type: columns (1, 2), (3, 4) ... (17, 18) of every row.
    std::vector<std::pair<CellPos, CellPos>> pairs;
    for (std::int32_t row = 1; row <= kRows; ++row) {
        for (std::int32_t column = 1; column < kColumns; column += 2) {
            const std::int32_t typeId = static_cast<std::int32_t>(pairs.size()) + 1;
            place({{{column, row}, typeId}, {{column + 1, row}, typeId}});
            pairs.push_back({{column, row}, {column + 1, row}});
        }
    }
    ASSERT_EQ(pairs.size(), 99u);
    std::vector<PostedMessage> expected;
    for (const auto& pair : pairs) {
        const std::vector<PostedMessage> clicks =
            pairClicks(gameWindow, cellClickPoint(pair.first), cellClickPoint(pair.second));
        expected.insert(expected.end(), clicks.begin(), clicks.end());
    }
    armBurstTimer(platform, state);

    onBurstTick(platform, state);
    ASSERT_EQ(platform.posted.size(), 88u * 6u);
    EXPECT_TRUE(std::equal(platform.posted.begin(), platform.posted.end(), expected.begin()));
    EXPECT_EQ(state.board->cell(pairs[87].second).typeId, 0);
    EXPECT_EQ(state.board->cell(pairs[88].first).typeId, 89);
    EXPECT_TRUE(timerRunning());
    EXPECT_EQ(platform.countCalls("KillTimer"), 0u);

    onBurstTick(platform, state);
    EXPECT_EQ(platform.posted, expected);
    EXPECT_FALSE(timerRunning());
    EXPECT_EQ(platform.countCalls("KillTimer"), 1u);
}

TEST_F(BurstTest, ArmingDuringABurstDoesNotRestartAndArmingAfterItStartsAnother) {
    place({{{1, 1}, 1}, {{3, 1}, 1}});
    armBurstTimer(platform, state);
    armBurstTimer(platform, state);  // a second trigger while the burst runs
    onBurstTick(platform, state);    // removes the pair, then stops
    armBurstTimer(platform, state);  // the next trigger

    EXPECT_EQ(timerCalls(platform),
              (std::vector<std::string>{setTimerCall(timerWindow, 1), killTimerCall(timerWindow),
                                        setTimerCall(timerWindow, 1)}));
    EXPECT_TRUE(timerRunning());
}

// --- the period of the timer control

struct PeriodCase {
    const char* name;
    std::int32_t from;  // the period before
    std::int32_t to;    // the value set
    std::int32_t period;  // the period after
    bool kills;
    bool starts;
};

TEST_F(BurstTest, PeriodStateTable) {
    const PeriodCase cases[] = {
        {"start", 0, 1, 1, false, true},
        {"same value keeps it running", 1, 1, 1, false, false},
        {"stop", 1, 0, 0, true, false},
        {"stop while stopped", 0, 0, 0, false, false},
        {"negative stops", 1, -5, 0, true, false},
        {"negative while stopped", 0, -5, 0, false, false},
        {"new interval restarts", 1, 40, 40, true, true},
    };
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.name);
        BurstTimer timer;
        timer.window = timerWindow;
        setTimerPeriod(platform, timer, c.from);
        platform.calls.clear();

        setTimerPeriod(platform, timer, c.to);

        std::vector<std::string> expected;
        if (c.kills) expected.push_back(killTimerCall(timerWindow));
        if (c.starts) expected.push_back(setTimerCall(timerWindow, c.to));
        EXPECT_EQ(timerCalls(platform), expected);
        EXPECT_EQ(timer.period, c.period);
        EXPECT_EQ(timerRunning(), c.period > 0);
        setTimerPeriod(platform, timer, 0);
    }
}

}  // namespace
}  // namespace morvish
