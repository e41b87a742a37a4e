// One Home plays on until the board is clear or stuck: after a burst that left
// tiles, Morvish watches the game (a read every 100 ms) and starts a new burst
// once the picture has settled, or answers. The game is the twin in memory,
// taking the posted clicks a while after they come and drawing over its tiles
// what a player's game draws.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fake/fake_game.h"
#include "platform/utf16.h"
#include "platform/win32_values.h"
#include "shell/home_watch.h"
#include "shell/hotkey.h"
#include "shell/main_window.h"
#include "shell/program_end.h"
#include "shell/window_events.h"
#include "shell_test_support.h"
#include "solver/burst.h"
#include "support/burst_clicks.h"
#include "support/home_timers.h"
#include "support/twin_boards.h"

namespace morvish {
namespace {

using practice::CellPos;
using practice::Grid;

constexpr std::int32_t kHome = 33001;
// Every burst of a Home may be followed by the longest watch.
constexpr int kStepLimit = kBurstsPerHome * (kReadsAfterBurstCap + 100);

using synthetic::pairsInRows;

// Two crossed pairs in the corner, which no path links (each needs four
// segments, or is shut in), besides `pairs` free pairs: a burst always leaves 4 tiles.
Grid crossedCornerAnd(int pairs) {
    Grid grid = pairsInRows(pairs);
    grid.set({1, 1}, 90);
    grid.set({2, 2}, 90);
    grid.set({2, 1}, 91);
    grid.set({1, 2}, 91);
    return grid;
}

class HomeWatchTest : public shell_test::ShellTest {
public:
    HomeWatchTest() {
        state.programDirectory = shell_test::kProgramDirectory;
        initProcessState(state);
        EXPECT_TRUE(createMainWindow(state));
    }

    fake::FakeGame& addGame(const Grid& layout) {
        game.emplace(platform, layout);
        return *game;
    }

    void pressHome() { feedbackLabelProcedure(state, state.main.label, kHotkeyFeedbackMessage, kHome, 0); }

    bool burstRunning() const { return platform.timerRunning(state.solver.burstTimer.window, kBurstTimerId); }
    bool watching() const { return platform.timerRunning(state.solver.burstTimer.window, kWatchTimerId); }

    // The timers' messages as the window procedure dispatches them until
    // neither timer runs; then the game takes what is still queued.
    void runHomeToItsEnd() {
        const synthetic::HomeTimersRun run = synthetic::runHomeTimers(state, platform, &*game, kStepLimit);
        reads += run.watchReads;
        ASSERT_TRUE(run.ended) << "the Home does not end";
        game->advance(1000);
    }

    // The same, one timer message at a time, with `look(run)` after each;
    // false when the Home has not ended within the step limit.
    template <typename Look>
    bool runHomeLookingOn(Look look) {
        for (int step = 0; step < kStepLimit; ++step) {
            if (!burstRunning() && !watching()) {
                game->advance(1000);
                return true;
            }
            const synthetic::HomeTimersRun run = synthetic::runHomeTimers(state, platform, &*game, 1);
            reads += run.watchReads;
            look(run);
        }
        return false;
    }

    std::string label() { return platform.window(state.main.label).title; }

    std::size_t clicks() const { return synthetic::leftButtonPresses(platform.posted).size(); }

    std::optional<fake::FakeGame> game;
    int reads = 0;
};

// What a player's game leaves over its tiles when Home comes; one Home clears it all the same.
struct DisturbanceCase {
    const char* name;
    void (*before)(fake::FakeGame&);
    int bursts;
    // Empty cells under a drawing that the Home's first read takes for a pair:
    // the only cells without a tile that are clicked, once each.
    std::vector<std::pair<int, int>> drawingsClicked;  // column, row
};

void PrintTo(const DisturbanceCase& c, std::ostream* out) { *out << c.name; }

class OneHomeClears : public HomeWatchTest, public ::testing::WithParamInterface<DisturbanceCase> {};

TEST_P(OneHomeClears, WhatTheGameDrawsOverItsTiles) {
    fake::FakeGame& theGame = addGame(pairsInRows(30));
    theGame.setClickDelay(30);
    GetParam().before(theGame);
    const Grid atHome = theGame.grid();
    pressHome();
    runHomeToItsEnd();
    EXPECT_EQ(theGame.grid().tileCount(), 0) << "of " << atHome.tileCount();
    EXPECT_EQ(label(), "在游戏中按Home键瞬连");
    EXPECT_EQ(state.watch.bursts, GetParam().bursts) << "a burst for what the drawing hid, no more";

    std::map<std::pair<int, int>, int> tileClicks;
    std::vector<std::pair<int, int>> drawingsClicked;
    for (const synthetic::Click& press : synthetic::leftButtonPresses(platform.posted)) {
        const std::optional<CellPos> cell = practice::cellAt(press.x, press.y);
        ASSERT_TRUE(cell.has_value()) << "a click off the board at " << press.x << "," << press.y;
        if (!atHome.isEmpty(*cell)) {
            ++tileClicks[{cell->column, cell->row}];
            continue;
        }
        drawingsClicked.emplace_back(cell->column, cell->row);
    }
    std::vector<std::pair<int, int>> tilesNotClickedOnce;  // column, row
    for (int row = 1; row <= practice::kRows; ++row) {
        for (int column = 1; column <= practice::kColumns; ++column) {
            if (!atHome.isEmpty({column, row}) && tileClicks[{column, row}] != 1) {
                tilesNotClickedOnce.emplace_back(column, row);
            }
        }
    }
    EXPECT_EQ(tilesNotClickedOnce, (std::vector<std::pair<int, int>>{})) << "no tile is left or clicked twice";
    EXPECT_EQ(drawingsClicked, GetParam().drawingsClicked) << "the only cells without a tile that are clicked";
}

INSTANTIATE_TEST_SUITE_P(
    Disturbances, OneHomeClears,
    ::testing::Values(
        // The selected tile matches nothing, so its partner stays too: a second burst plays them.
        DisturbanceCase{"Selection", [](fake::FakeGame& g) { g.playerClicks({4, 2}); }, 2, {}},
        // The player's own last pair: its two puffs are one picture, a pair to the first read,
        // whose clicks the game takes as clicks on empty cells. Nothing else is hidden: one burst.
        DisturbanceCase{"PlayersLastPair", [](fake::FakeGame& g) { g.playerRemoves({7, 2}, {8, 2}); }, 1,
                        {{7, 2}, {8, 2}}},
        // Over rows 8 and 9: the tiles under it match nothing until it goes; a second burst plays them.
        DisturbanceCase{"ComboText", [](fake::FakeGame& g) { g.showCombo(5, 1500); }, 2, {}}),
    [](const ::testing::TestParamInfo<DisturbanceCase>& info) { return std::string(info.param.name); });

// A game that has not yet shown all of a burst's clicks: its picture is never played again.
struct SlowGameCase {
    const char* name;
    void (*slow)(fake::FakeGame&);
};

void PrintTo(const SlowGameCase& c, std::ostream* out) { *out << c.name; }

class StalePictures : public HomeWatchTest, public ::testing::WithParamInterface<SlowGameCase> {};

TEST_P(StalePictures, AreNeverPlayedAgain) {
    fake::FakeGame& theGame = addGame(pairsInRows(30));
    GetParam().slow(theGame);
    theGame.playerClicks({4, 2});
    pressHome();
    runHomeToItsEnd();
    EXPECT_EQ(theGame.grid().tileCount(), 0);
    // 58 tiles in the first burst, the selected pair in the second: no cell clicked twice.
    EXPECT_EQ(clicks(), 60u);
    EXPECT_EQ(state.watch.bursts, 2);
}

INSTANTIATE_TEST_SUITE_P(
    SlowGames, StalePictures,
    ::testing::Values(
        // The clicks are taken only after four reads.
        SlowGameCase{"ClicksTakenLate", [](fake::FakeGame& g) { g.setClickDelay(450); }},
        // Three pairs a read: each read shows some of the burst's pairs still there.
        SlowGameCase{"RepaintedByDegrees", [](fake::FakeGame& g) { g.takeSlowly(6); }}),
    [](const ::testing::TestParamInfo<SlowGameCase>& info) { return std::string(info.param.name); });

// The game draws a lightning along every removed pair's path, over cells the
// burst itself has just emptied; it holds still 200 ms at a time, long enough
// for two equal reads. A selected tile at Home makes the watch play on while
// the lightning is still up: it must not take the lightning for tiles.
TEST_F(HomeWatchTest, LightningOverCellsTheBurstEmptiedIsNeverClicked) {
    fake::FakeGame& theGame = addGame(synthetic::pairsAroundPairs(5));
    theGame.playerClicks({1, 5});  // an outer tile: the burst's first click moves the selection off it
    const int tilesBefore = theGame.grid().tileCount();
    pressHome();
    bool lightningWatched = false;
    const auto lookForTheLightning = [&](const synthetic::HomeTimersRun&) {
        lightningWatched = lightningWatched || (watching() && theGame.drawingEffects());
    };
    ASSERT_TRUE(runHomeLookingOn(lookForTheLightning)) << "the Home does not end";
    EXPECT_TRUE(lightningWatched) << "the watch read while the game drew";
    EXPECT_EQ(theGame.grid().tileCount(), 0);
    EXPECT_EQ(label(), "在游戏中按Home键瞬连");
    EXPECT_EQ(state.watch.bursts, 2);
    EXPECT_EQ(clicks(), static_cast<std::size_t>(tilesBefore)) << "a click on no tile: an emptied cell";
}

// The burst's removals bring up the combo text over rows 8 and 9, empty at
// Home; it holds still for a second, longer than any other drawing.
TEST_F(HomeWatchTest, CellsReadEmptyStayEmptyWhateverTheGameDrawsOverThem) {
    fake::FakeGame& theGame = addGame(synthetic::pairsAroundPairs(5));
    theGame.playerClicks({1, 5});
    std::vector<std::int32_t> emptyAtHome;
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        if (theGame.grid().isEmpty({(index - 1) % kColumns + 1, (index - 1) / kColumns + 1})) {
            emptyAtHome.push_back(index);
        }
    }
    pressHome();
    int drawnOver = 0;
    const auto lookAtTheCellsEmptyAtHome = [&](const synthetic::HomeTimersRun& run) {
        if (run.watchReads == 0) return;
        for (const std::int32_t index : emptyAtHome) {
            const Cell& cell = state.solver.board->cell(index);
            if (cell.image != state.reader.emptyTemplate) ++drawnOver;
            EXPECT_EQ(cell.typeId, 0) << "cell " << index;
        }
    };
    ASSERT_TRUE(runHomeLookingOn(lookAtTheCellsEmptyAtHome)) << "the Home does not end";
    EXPECT_GT(drawnOver, 0) << "the game drew over cells empty at Home while the watch read";
    EXPECT_EQ(theGame.grid().tileCount(), 0);
}

// A game that takes every click at once but shows its removals one by one:
// the first burst's 9 pairs a second apart, the first at once and the ninth
// 8 s later, with still stretches between them long enough to look settled.
TEST_F(HomeWatchTest, APictureLaggingEightSecondsIsWaitedForAndNoStaleCellIsClicked) {
    fake::FakeGame& theGame = addGame(pairsInRows(10));
    theGame.lagPicture(1000);
    theGame.playerClicks({4, 2});  // the first burst leaves a pair
    pressHome();
    runHomeToItsEnd();
    EXPECT_EQ(theGame.grid().tileCount(), 0);
    EXPECT_EQ(label(), "在游戏中按Home键瞬连");
    EXPECT_EQ(clicks(), 20u) << "each tile clicked once: no stale cell played again";
    EXPECT_EQ(state.watch.bursts, 2);
    // The first removal shows at once, the ninth 8 s later.
    EXPECT_GE(state.record.answerMs, 8000u) << "answered once the picture had caught up";
}

TEST_F(HomeWatchTest, APictureThatKeepsChangingEndsThirtySecondsAfterTheBurstFromTheLastRead) {
    fake::FakeGame& theGame = addGame(pairsInRows(30));
    theGame.lagPicture(1100);      // 33 s of removals shown one by one
    theGame.playerClicks({4, 2});  // the first burst leaves a pair: the watch starts
    pressHome();
    const std::size_t firstBurstClicks = clicks();
    runHomeToItsEnd();
    EXPECT_EQ(state.record.watchEnd, WatchEnd::DrawingCap);
    EXPECT_EQ(state.watch.reads, kReadsAfterBurstCap);
    EXPECT_EQ(clicks(), firstBurstClicks) << "never settled: nothing played again";
    EXPECT_EQ(label(), "还剩" + std::to_string(tilesLeft(*state.solver.board)) + "张牌连不上")
        << "the tiles the last read still showed";
    EXPECT_GT(tilesLeft(*state.solver.board), 0);
}

// Rows 8 and 9 of columns 7 to 13, where the combo text is drawn, full of
// pairs stacked one over the other; a few free pairs in row 2 besides.
Grid pairsUnderTheComboText() {
    Grid grid = pairsInRows(6);
    for (int column = 7; column <= 13; ++column) {
        grid.set({column, 8}, 50 + column);
        grid.set({column, 9}, 50 + column);
    }
    return grid;
}

TEST_F(HomeWatchTest, AComboTextThatHoldsStillOverTilesIsWaitedOut) {
    fake::FakeGame& theGame = addGame(pairsUnderTheComboText());
    theGame.showEffects(false);    // only the player's combo text: the picture holds still under it
    theGame.showCombo(5, 1500);
    pressHome();
    runHomeToItsEnd();
    // The tiles under the text read as kinds of one tile each: not a stuck board, whatever the pairs.
    EXPECT_EQ(theGame.grid().tileCount(), 0);
    EXPECT_EQ(label(), "在游戏中按Home键瞬连");
    EXPECT_GE(state.watch.bursts, 2);
}

TEST_F(HomeWatchTest, AReallyStuckBoardSaysItsTilesAndClicksNoMore) {
    fake::FakeGame& theGame = addGame(crossedCornerAnd(6));
    pressHome();
    const std::size_t firstBurstClicks = clicks();
    runHomeToItsEnd();
    EXPECT_EQ(label(), "还剩4张牌连不上");
    EXPECT_EQ(clicks(), firstBurstClicks);
    EXPECT_EQ(theGame.grid().tileCount(), 4);
    EXPECT_LT(reads, kStillReadsCap) << "settled once the game's sparkles and combo text had gone";
}

TEST_F(HomeWatchTest, AGameThatTakesNoClickIsNotRespondingAfterThirtyReads) {
    fake::FakeGame& theGame = addGame(crossedCornerAnd(10));
    theGame.ignoreClicks();
    pressHome();
    const std::size_t firstBurstClicks = clicks();
    runHomeToItsEnd();
    EXPECT_EQ(label(), "游戏没有响应，请稍后再按Home");
    EXPECT_EQ(clicks(), firstBurstClicks) << "the picture never changed: nothing is played again";
    EXPECT_EQ(reads, kStillReadsCap);
}

TEST_F(HomeWatchTest, ACoverForTheWholeWatchIsNotVisibleAndItsCellsAreNeverClicked) {
    fake::FakeGame& theGame = addGame(pairsInRows(30));
    // A plain window over rows 4 and 5 of columns 1 to 10.
    const practice::PixelRect covered{practice::faceRect({1, 4}).left, practice::faceRect({1, 4}).top,
                                      practice::faceRect({10, 5}).right, practice::faceRect({10, 5}).bottom};
    theGame.cover(covered);
    pressHome();
    runHomeToItsEnd();
    EXPECT_EQ(label(), "看不到牌面，请让游戏窗口完整显示");
    EXPECT_EQ(state.record.watchEnd, WatchEnd::ReadCap);
    EXPECT_EQ(state.watch.stillReads, kStillReadsCap) << "3 s after the removals' drawings ended";
    for (const CellPos& cell : theGame.takenClicks()) {
        EXPECT_FALSE(cell.row >= 4 && cell.row <= 5 && cell.column <= 10) << cell.column << "," << cell.row;
    }
}

TEST_F(HomeWatchTest, AHomeAtItsLastBurstAnswersInsteadOfPlayingOn) {
    fake::FakeGame& theGame = addGame(pairsInRows(30));
    theGame.showEffects(false);    // so that the last read shows the board alone
    theGame.playerClicks({4, 2});  // the first burst leaves a pair that a second one would play
    pressHome();
    ASSERT_TRUE(watching());
    state.watch.bursts = kBurstsPerHome;  // as if this had been the Home's eighth burst
    const std::size_t firstBurstClicks = clicks();
    runHomeToItsEnd();
    EXPECT_EQ(state.record.watchEnd, WatchEnd::BurstCap);
    EXPECT_EQ(clicks(), firstBurstClicks);
    EXPECT_EQ(theGame.grid().tileCount(), 2);
    EXPECT_EQ(label(), "还剩2张牌连不上");
}

// Nine pairs side by side along row 6, all but the first under a window that
// its owner slides a pair further off after every burst: each watch settles on
// one new pair, which the next burst plays, until the Home has had its bursts.
// The window is gone for the last read.
TEST_F(HomeWatchTest, AHomeEndsAfterItsEighthBurstWithTheAnswerOfItsLastRead) {
    constexpr int kBursts = 8;  // a Home's bursts, as docs/internals.md states them
    constexpr int kPairs = kBursts + 1;
    Grid row;
    for (int pair = 1; pair <= kPairs; ++pair) {
        row.set({2 * pair - 1, 6}, pair);
        row.set({2 * pair, 6}, pair);
    }
    fake::FakeGame& theGame = addGame(row);
    const auto showPairsUpTo = [&](int shown) {
        if (shown >= kPairs) return theGame.cover(std::nullopt);
        const practice::PixelRect first = practice::faceRect({2 * shown + 1, 6});
        const practice::PixelRect last = practice::faceRect({2 * kPairs, 6});
        theGame.cover(practice::PixelRect{first.left, first.top, last.right, last.bottom});
    };
    showPairsUpTo(1);
    pressHome();
    ASSERT_EQ(state.watch.bursts, 1);
    showPairsUpTo(2);
    int slidAfterBurst = 1;
    const auto slideAfterEachBurst = [&](const synthetic::HomeTimersRun&) {
        if (state.watch.bursts == slidAfterBurst) return;
        slidAfterBurst = state.watch.bursts;
        showPairsUpTo(slidAfterBurst + 1);
    };
    ASSERT_TRUE(runHomeLookingOn(slideAfterEachBurst)) << "the Home does not end";

    EXPECT_EQ(state.record.watchEnd, WatchEnd::BurstCap);
    EXPECT_EQ(state.watch.bursts, kBursts);
    std::size_t burstTimersSet = 0;
    for (const fake::RecordedCall& call : platform.calls) {
        if (call.name == "SetTimer" && call.args.at(1) == static_cast<std::intptr_t>(kBurstTimerId)) ++burstTimersSet;
    }
    EXPECT_EQ(burstTimersSet, static_cast<std::size_t>(kBursts)) << "each burst started its timer";
    ASSERT_EQ(state.record.bursts.size(), static_cast<std::size_t>(kBursts));
    for (std::size_t burst = 0; burst < state.record.bursts.size(); ++burst) {
        const std::vector<ClickedPair>& pairs = state.record.bursts[burst].pairs;
        ASSERT_EQ(pairs.size(), 1u) << "burst " << burst + 1 << " clicked its pair in its first tick";
        EXPECT_EQ(pairs[0].first.column, static_cast<std::int32_t>(2 * burst + 1)) << "burst " << burst + 1;
    }
    EXPECT_EQ(theGame.takenClicks().size(), static_cast<std::size_t>(2 * kBursts));
    EXPECT_EQ(theGame.grid().tileCount(), 2) << "the pair the last read showed is not played";
    EXPECT_EQ(label(), "还剩2张牌连不上") << "the tiles the last read showed";
}

TEST_F(HomeWatchTest, TheGameGoingAwayOrBeingMinimisedEndsTheWatch) {
    for (const bool minimised : {false, true}) {
        SCOPED_TRACE(minimised ? "minimised" : "gone");
        fake::FakeGame& theGame = addGame(crossedCornerAnd(3));
        theGame.ignoreClicks();
        pressHome();
        ASSERT_TRUE(watching());
        if (minimised) {
            Rect& rect = platform.window(theGame.window()).rect;
            rect.right = rect.left + 160;
            rect.bottom = rect.top + 31;
        } else {
            platform.removeWindow(theGame.window());
        }
        onTimerWindowTick(state, kWatchTimerId);
        EXPECT_FALSE(watching());
        EXPECT_EQ(label(), minimised ? "看不到牌面，请让游戏窗口完整显示" : "没有找到游戏窗口");
    }
}

TEST_F(HomeWatchTest, ANewHomeStopsTheWatchAndStartsAfresh) {
    fake::FakeGame& theGame = addGame(crossedCornerAnd(10));
    theGame.ignoreClicks();
    pressHome();
    ASSERT_TRUE(watching());
    for (int read = 0; read < 5; ++read) onTimerWindowTick(state, kWatchTimerId);
    ASSERT_EQ(state.watch.reads, 5);
    const std::size_t firstHomeClicks = clicks();
    pressHome();
    EXPECT_EQ(clicks(), 2 * firstHomeClicks) << "the new Home's first tick runs at once";
    EXPECT_EQ(state.watch.bursts, 1);
    EXPECT_EQ(state.watch.reads, 0) << "its own watch starts afresh";
}

TEST_F(HomeWatchTest, TheFatalBoxStopsTheWatch) {
    fake::FakeGame& theGame = addGame(crossedCornerAnd(3));
    theGame.ignoreClicks();
    pressHome();
    ASSERT_TRUE(watching());
    EXPECT_TRUE(shell_test::exitCodeOf([&] { fatalError(state, "x"); }).has_value());
    EXPECT_FALSE(watching());
}

TEST_F(HomeWatchTest, ABurstThatClearsTheBoardAnswersAtOnceWithoutWatching) {
    addGame(pairsInRows(20));
    pressHome();
    runHomeToItsEnd();
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(label(), "在游戏中按Home键瞬连");
}

}  // namespace
}  // namespace morvish
