// Every Home answers on the label: why it did nothing, what the burst left, or
// the instruction again; a hidden window's answer also comes as a balloon.
// The scenes run the program's own path: the window as start-up creates it,
// Home as the label's feedback message, WM_TIMER ticks to the burst's end.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake/fake_game.h"
#include "gamewin/window_finder.h"
#include "platform/utf16.h"
#include "platform/win32_values.h"
#include "shell/home_answer.h"
#include "shell/home_watch.h"
#include "shell/hotkey.h"
#include "shell/main_window.h"
#include "shell/program_end.h"
#include "shell/window_events.h"
#include "shell_test_support.h"
#include "solver/burst.h"
#include "support/burst_clicks.h"
#include "support/home_timers.h"
#include "support/synthetic_capture.h"

namespace morvish {
namespace {

using synthetic::Picture;
using synthetic::Tile;

constexpr std::int32_t kHome = 33001;
constexpr int kTickLimit = 200;

std::string utf8(const std::u16string& text) { return toUtf8(text); }

// The game's picture of a board with tiles of the practice game's types at the given cells, in
// a window of this shape (by default the whole 800 x 600 window without a frame).
Picture boardPicture(const std::vector<Tile>& tiles, synthetic::WindowShape window = {}) {
    return Picture(synthetic::gridOf(tiles), window);
}

// One linkable pair.
const std::vector<Tile> kOnePair = {{{1, 1}, 1}, {{3, 1}, 1}};
// Two crossed pairs in the corner: (1, 1) is shut in, and the other pair
// needs four segments. Nothing links.
const std::vector<Tile> kCrossedPairs = {{{1, 1}, 1}, {{2, 2}, 1}, {{2, 1}, 2}, {{1, 2}, 2}};

class HomeAnswerTest : public shell_test::ShellTest {
public:
    HomeAnswerTest() {
        state.programDirectory = shell_test::kProgramDirectory;
        initProcessState(state);
        EXPECT_TRUE(createMainWindow(state));
        EXPECT_EQ(state.hotkeyId, kHome);
        EXPECT_NE(state.main.trayIcon, 0);
    }

    // The game's window showing the picture, its outer corner at (100, 50).
    WindowHandle addGame(const Picture& picture) {
        fake::FakeWindow game;
        game.title = kGameTitleFragment;
        game.rect = {100, 50, 100 + picture.width(), 50 + picture.height()};
        game.clientOrigin = {100 + picture.frame().x, 50 + picture.frame().y};
        game.pixels = picture.pixels();
        return platform.addWindow(game);
    }

    // The game as a player's: it takes the clicks posted to it and removes linked pairs.
    fake::FakeGame& addPlayingGame(const std::vector<Tile>& tiles) {
        playingGame.emplace(platform, synthetic::gridOf(tiles));
        return *playingGame;
    }

    // Home as the forwarding procedure delivers it, then the timers' ticks to the Home's end: the
    // burst's, then the watch's reads (100 ms of the playing game's time each).
    void pressHome() {
        feedbackLabelProcedure(state, state.main.label, kHotkeyFeedbackMessage, kHome, 0);
        fake::FakeGame* game = playingGame ? &*playingGame : nullptr;
        ASSERT_TRUE(synthetic::runHomeTimers(state, platform, game, kTickLimit).ended) << "the Home does not end";
    }

    std::optional<fake::FakeGame> playingGame;

    std::string label() { return platform.window(state.main.label).title; }

    void hideMainWindow() { onCloseRequest(state); }

    std::size_t clicks() const { return synthetic::leftButtonPresses(platform.posted).size(); }
};

TEST_F(HomeAnswerTest, TheLabelStartsWithTheInstruction) {
    EXPECT_EQ(label(), "在游戏中按Home键瞬连");
    EXPECT_EQ(utf8(state.main.labelText), label());
}

// Each case: the scene, and what the label says once the Home is over.
struct AnswerCase {
    const char* name;
    void (*scene)(HomeAnswerTest&, fake::FakePlatform&);
    std::string text;
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class HomeAnswers : public HomeAnswerTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(HomeAnswers, TheLabelSaysWhatTheHomeDid) {
    GetParam().scene(*this, platform);
    pressHome();
    EXPECT_EQ(label(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, HomeAnswers,
    ::testing::Values(
        AnswerCase{"NoGameWindow", [](HomeAnswerTest&, fake::FakePlatform&) {}, "没有找到游戏窗口"},
        AnswerCase{"MinimisedGame",
                   [](HomeAnswerTest& test, fake::FakePlatform&) {
                       test.addGame(boardPicture(kOnePair, {synthetic::kNoFrame, 160, 31}));
                   },
                   "看不到牌面，请让游戏窗口完整显示"},
        AnswerCase{"StuckTiles",
                   [](HomeAnswerTest& test, fake::FakePlatform&) {
                       std::vector<Tile> tiles = kCrossedPairs;
                       tiles.push_back({{10, 5}, 3});
                       tiles.push_back({{12, 5}, 3});
                       test.addPlayingGame(tiles);
                   },
                   "还剩4张牌连不上"},
        AnswerCase{"GameElevated",
                   [](HomeAnswerTest& test, fake::FakePlatform& platform) {
                       test.addGame(boardPicture(kOnePair));
                       platform.postRefusalError = win32::ERROR_ACCESS_DENIED;
                   },
                   "游戏权限更高，请以管理员身份运行本程序"},
        AnswerCase{"GameQueueFull",
                   [](HomeAnswerTest& test, fake::FakePlatform& platform) {
                       test.addGame(boardPicture(kOnePair));
                       platform.postRefusalError = win32::ERROR_NOT_ENOUGH_QUOTA;
                   },
                   "游戏没有响应，请稍后再按Home"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeAnswerTest, TheNextHomeThatClearsTheBoardPutsTheInstructionBack) {
    pressHome();
    ASSERT_EQ(label(), "没有找到游戏窗口");
    const WindowHandle game = addGame(boardPicture(kCrossedPairs));
    pressHome();
    ASSERT_EQ(label(), "还剩4张牌连不上");
    platform.window(game).pixels = boardPicture(kOnePair).pixels();
    pressHome();
    EXPECT_EQ(clicks(), 2u);
    EXPECT_EQ(label(), "在游戏中按Home键瞬连");
    platform.window(game).pixels = boardPicture({}).pixels();
    pressHome();
    EXPECT_EQ(label(), "在游戏中按Home键瞬连") << "a cleared board is a good Home";
}

// A full queue refuses the second pair's first click: the burst stops there,
// the pair stays on the board, and nothing more is posted.
TEST_F(HomeAnswerTest, TheBurstStopsAtTheFirstRefusedClick) {
    std::vector<Tile> tiles = kOnePair;
    tiles.push_back({{1, 5}, 2});
    tiles.push_back({{3, 5}, 2});
    tiles.push_back({{1, 9}, 3});
    tiles.push_back({{3, 9}, 3});
    addGame(boardPicture(tiles));
    platform.postRefusalError = win32::ERROR_NOT_ENOUGH_QUOTA;
    platform.postsBeforeRefusal = 6;  // the two clicks of the first pair
    pressHome();
    EXPECT_EQ(platform.posted.size(), 6u);
    EXPECT_EQ(platform.refusedPosts.size(), 3u) << "the three messages of the refused click, no more";
    EXPECT_EQ(tilesLeft(*state.solver.board), 4) << "the refused pair is not taken as removed";
    EXPECT_EQ(label(), "游戏没有响应，请稍后再按Home");
}

// Refusals that say nothing about the next post (the window just went away)
// do not stop the burst: it goes on as before.
TEST_F(HomeAnswerTest, OtherRefusalsLeaveTheBurstRunning) {
    std::vector<Tile> tiles = kOnePair;
    tiles.push_back({{1, 5}, 2});
    tiles.push_back({{3, 5}, 2});
    addGame(boardPicture(tiles));
    platform.postRefusalError = win32::ERROR_INVALID_WINDOW_HANDLE;
    pressHome();
    EXPECT_EQ(platform.refusedPosts.size(), 12u) << "both pairs clicked";
    EXPECT_EQ(label(), "在游戏中按Home键瞬连");
}

TEST_F(HomeAnswerTest, AHiddenWindowAlsoShowsTheAnswerAsABalloonOncePerHome) {
    hideMainWindow();
    // More pairs than one tick removes, and the crossed pairs: the stuck text
    // comes at the second tick's end, not at the first.
    std::vector<Tile> tiles = kCrossedPairs;
    int kind = 10;
    for (std::int32_t row = 1; row <= kRows; ++row) {
        for (std::int32_t column = row <= 2 ? 3 : 1; column + 1 <= kColumns; column += 2, ++kind) {
            tiles.push_back({{column, row}, kind});
            tiles.push_back({{column + 1, row}, kind});
        }
    }
    ASSERT_GT(tiles.size() / 2, static_cast<std::size_t>(kPassesPerTick) + 2);
    addPlayingGame(tiles);
    pressHome();
    ASSERT_EQ(platform.balloons.size(), 1u);
    const NotifyIconDataW& balloon = platform.balloons[0];
    EXPECT_EQ(platform.calls[platform.indexOfCall("Shell_NotifyIconW")].args[0], win32::NIM_MODIFY);
    EXPECT_EQ(balloon.window, state.main.window);
    EXPECT_EQ(balloon.id, 100u);
    EXPECT_EQ(balloon.flags, win32::NIF_INFO) << "the icon, its tip and its message stay as they are";
    EXPECT_EQ(toUtf8(balloon.info), "还剩4张牌连不上");
    EXPECT_EQ(toUtf8(balloon.infoTitle), "Zeredire4.6");
    EXPECT_EQ(platform.countCalls("Shell_NotifyIconA"), 1u) << "only the icon's own NIM_ADD";

    pressHome();
    EXPECT_EQ(platform.balloons.size(), 2u) << "the next Home answers again";
}

TEST_F(HomeAnswerTest, AShownWindowAnswersOnTheLabelOnly) {
    pressHome();
    EXPECT_EQ(label(), "没有找到游戏窗口");
    EXPECT_TRUE(platform.balloons.empty());
}

TEST_F(HomeAnswerTest, AGoodHomeShowsNoBalloon) {
    hideMainWindow();
    addGame(boardPicture(kOnePair));
    pressHome();
    EXPECT_EQ(clicks(), 2u);
    EXPECT_TRUE(platform.balloons.empty());
}

// A Home answered at once (no board) ends the burst of an earlier Home on an
// empty board: that end must not put the instruction back over the answer.
TEST_F(HomeAnswerTest, AnEarlierBurstsEndDoesNotOverwriteALaterAnswer) {
    std::vector<Tile> tiles;
    for (std::int32_t pair = 0; pair < kPassesPerTick + 4; ++pair) {
        const std::int32_t row = 1 + pair / 9;
        const std::int32_t column = 1 + pair % 9 * 2;
        tiles.push_back({{column, row}, 1 + pair});
        tiles.push_back({{column + 1, row}, 1 + pair});
    }
    const WindowHandle game = addGame(boardPicture(tiles));
    feedbackLabelProcedure(state, state.main.label, kHotkeyFeedbackMessage, kHome, 0);  // the first tick runs
    ASSERT_TRUE(platform.timerRunning(state.solver.burstTimer.window, kBurstTimerId));
    platform.window(game).rect = {100, 50, 260, 81};  // minimised meanwhile
    pressHome();
    EXPECT_EQ(label(), "看不到牌面，请让游戏窗口完整显示");
}

// fatalError's box runs its own message loop, which still delivers Home.
TEST_F(HomeAnswerTest, WhileTheFatalBoxIsUpHomeDoesNothing) {
    addGame(boardPicture(kOnePair));
    platform.whileMessageBoxShown = [&] {
        platform.calls.clear();
        feedbackLabelProcedure(state, state.main.label, kHotkeyFeedbackMessage, kHome, 0);
        EXPECT_EQ(platform.countCalls("SetTimer"), 0u);
        EXPECT_EQ(platform.countCalls("GetDesktopWindow"), 0u) << "not even a search";
    };
    EXPECT_EQ(shell_test::exitCodeOf([&] { fatalError(state, "x"); }), shell_test::kExitCodeMinusOne);
    EXPECT_TRUE(platform.posted.empty());
    EXPECT_EQ(label(), "在游戏中按Home键瞬连");
}

TEST(StuckText, CountsTheTilesLeft) {
    EXPECT_EQ(toUtf8(stuckText(2)), "还剩2张牌连不上");
    EXPECT_EQ(toUtf8(stuckText(208)), "还剩208张牌连不上");
}

}  // namespace
}  // namespace morvish
