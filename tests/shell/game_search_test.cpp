// Only the game's board gets clicks: of the windows whose title holds the
// game's, Home plays the first whose picture shows the board panel, and a
// window that merely carries the title (a page about the game, a picture of
// its tiles) gets nothing. Each scene runs the program's own path: the main
// window as start-up creates it, Home as the label's feedback message, the
// timers to the Home's end; windows added earlier lie higher in Z-order.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake/fake_game.h"
#include "gamewin/window_finder.h"
#include "platform/utf16.h"
#include "report/home_record.h"
#include "shell/hotkey.h"
#include "shell/main_window.h"
#include "shell/window_events.h"
#include "shell_test_support.h"
#include "support/burst_clicks.h"
#include "support/home_timers.h"
#include "support/synthetic_capture.h"

namespace morvish {
namespace {

using synthetic::Picture;
using synthetic::Tile;

constexpr std::int32_t kHome = 33001;
constexpr int kStepLimit = 400;
const std::string kStrangerTitle = std::string(kGameTitleFragment) + " \xB9\xA5\xC2\xD4 - web";  // "攻略" in GBK
const std::string kNoBoardInWindow = "窗口中没有找到牌面";
const std::string kCannotSee = "看不到牌面，请让游戏窗口完整显示";

const std::vector<Tile> kPairs = {{{1, 1}, 1}, {{3, 1}, 1}, {{5, 6}, 2}, {{9, 6}, 2}};

// A page about the game: white, with pictures repeated at the cell pitch where
// the game has its faces, in pairs a reader would link; no board panel.
Picture pageWithTiles(const std::vector<Tile>& tiles = kPairs) {
    Picture page(synthetic::gridOf(tiles));
    page.recolour(synthetic::kPanelColour, 0xFFFFFF);
    return page;
}

class GameSearchTest : public shell_test::ShellTest {
public:
    GameSearchTest() {
        state.programDirectory = shell_test::kProgramDirectory;
        initProcessState(state);
        EXPECT_TRUE(createMainWindow(state));
    }

    // A window showing the picture, its outer corner at (left, top).
    WindowHandle addWindow(const std::string& title, const Picture& picture, std::int32_t left = 100,
                           std::int32_t top = 50) {
        fake::FakeWindow window;
        window.title = title;
        window.rect = {left, top, left + picture.width(), top + picture.height()};
        window.clientOrigin = {left + picture.frame().x, top + picture.frame().y};
        window.pixels = picture.pixels();
        return platform.addWindow(window);
    }

    void minimise(WindowHandle window) { platform.window(window).iconic = true; }

    WindowHandle addStranger(const Picture& picture = pageWithTiles()) {
        return addWindow(kStrangerTitle, picture, 950, 60);
    }

    fake::FakeGame& addPlayingGame(const std::vector<Tile>& tiles = kPairs) {
        game.emplace(platform, synthetic::gridOf(tiles));
        return *game;
    }

    void pressHome() {
        feedbackLabelProcedure(state, state.main.label, kHotkeyFeedbackMessage, kHome, 0);
        fake::FakeGame* playing = game ? &*game : nullptr;
        ASSERT_TRUE(synthetic::runHomeTimers(state, platform, playing, kStepLimit).ended) << "the Home does not end";
    }

    // Every message posted to the window, clicks and moves alike.
    std::size_t postsTo(WindowHandle window) const {
        std::size_t count = 0;
        for (const fake::PostedMessage& message : platform.posted) count += message.window == window;
        return count;
    }

    std::size_t clicksOn(WindowHandle window) const {
        std::size_t count = 0;
        for (const synthetic::Click& click : synthetic::leftButtonPresses(platform.posted)) {
            count += click.window == window;
        }
        return count;
    }

    std::string label() { return platform.window(state.main.label).title; }

    std::optional<fake::FakeGame> game;
};

// Each scene: what lies on the desktop, then what the Home must have done.
struct Scene {
    const char* name;
    // Adds the windows; gives the game's window (0: none) and the stranger's (0: none).
    void (*build)(GameSearchTest&, WindowHandle& game, WindowHandle& stranger);
    std::size_t gameClicks;  // left clicks on the game
    std::string text;        // the label at the Home's end; empty: not checked
};

void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

class GameSearchScenes : public GameSearchTest, public ::testing::WithParamInterface<Scene> {};

TEST_P(GameSearchScenes, OnlyTheGamesBoardIsPlayed) {
    WindowHandle gameWindow = 0;
    WindowHandle stranger = 0;
    GetParam().build(*this, gameWindow, stranger);
    pressHome();
    if (gameWindow != 0) {
        EXPECT_EQ(clicksOn(gameWindow), GetParam().gameClicks) << "clicks on the game";
    }
    if (stranger != 0) {
        EXPECT_EQ(postsTo(stranger), 0u) << "messages posted to the stranger";
    }
    EXPECT_EQ(platform.posted.size(), gameWindow == 0 ? 0u : postsTo(gameWindow)) << "messages posted elsewhere";
    if (!GetParam().text.empty()) {
        EXPECT_EQ(label(), GetParam().text);
    }
}

// The game alone in a frame of this size: its board is played, a pair a click each tile.
template <std::int32_t FrameX, std::int32_t FrameY>
void gameInFrame(GameSearchTest& test, WindowHandle& game, WindowHandle&) {
    game = test.addWindow(kGameTitleFragment, Picture(synthetic::gridOf(kPairs),
                                                       synthetic::framedWindow({FrameX, FrameY})));
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, GameSearchScenes,
    ::testing::Values(
        Scene{"GameAloneFrameless", gameInFrame<0, 0>, 4, ""},
        Scene{"GameAloneClassicFrame", gameInFrame<3, 22>, 4, ""},
        Scene{"GameAloneWindows10Frame", gameInFrame<3, 26>, 4, ""},
        Scene{"GameAloneResizableFrame", gameInFrame<8, 31>, 4, ""},
        Scene{"StrangerInFrontOfTheGame",
              [](GameSearchTest& test, WindowHandle& game, WindowHandle& stranger) {
                  stranger = test.addStranger();
                  game = test.addPlayingGame().window();
              },
              4, "在游戏中按Home键瞬连"},
        Scene{"StrangerAlone",
              [](GameSearchTest& test, WindowHandle&, WindowHandle& stranger) { stranger = test.addStranger(); },
              0, kNoBoardInWindow},
        Scene{"GamePartlyCoveredPlaysWhatShows",
              [](GameSearchTest& test, WindowHandle& game, WindowHandle&) {
                  // A plain window over rows 1-10, taken for empty cells; the pair in row 11 in
                  // sight links through row 10. The cells under the window are never clicked.
                  fake::FakeGame& playing =
                      test.addPlayingGame({{{2, 2}, 1}, {{4, 2}, 1}, {{1, 11}, 2}, {{19, 11}, 2}});
                  playing.cover(practice::PixelRect{0, 150, 800, 181 + 10 * 35});
                  game = playing.window();
              },
              2, kCannotSee},
        Scene{"GameMinimisedBehindAStranger",
              [](GameSearchTest& test, WindowHandle& game, WindowHandle& stranger) {
                  stranger = test.addStranger();
                  game = test.addWindow(kGameTitleFragment, Picture(synthetic::gridOf(kPairs),
                                                                    {synthetic::kNoFrame, 160, 31}));
                  test.minimise(game);
              },
              0, kCannotSee},
        Scene{"StrangerCopyingTheTilesButNotThePanel",
              [](GameSearchTest& test, WindowHandle&, WindowHandle& stranger) {
                  // The game's own picture, its panel repainted a shade off.
                  Picture copy(synthetic::gridOf(kPairs));
                  copy.recolour(synthetic::kPanelColour, synthetic::kPanelColour + 0x0A0A0A);
                  stranger = test.addStranger(copy);
              },
              0, kNoBoardInWindow},
        Scene{"OneRingPixelOff",
              [](GameSearchTest& test, WindowHandle& game, WindowHandle&) {
                  Picture picture(synthetic::gridOf(kPairs));
                  picture.set(300, 589, synthetic::kPanelColour ^ 0x010000);
                  // Clear of Morvish's own window: nothing lies over it.
                  game = test.addWindow(kGameTitleFragment, picture, 1100, 40);
              },
              0, kNoBoardInWindow}));

// The answer names the window that misled the Home in a balloon, even with the
// main window in sight: the label has no room for a title.
TEST_F(GameSearchTest, TheBalloonNamesTheWindowWithoutABoard) {
    const WindowHandle stranger = addStranger();
    pressHome();
    EXPECT_EQ(postsTo(stranger), 0u);
    ASSERT_EQ(platform.balloons.size(), 1u);
    EXPECT_EQ(toUtf8(platform.balloons[0].info), kNoBoardInWindow + "\n连连看角色 攻略 - web");
}

// The game found behind a stranger gets the first burst's clicks at once, as
// when it is alone.
TEST_F(GameSearchTest, TheGameBehindAStrangerIsPlayedFromTheFirstTick) {
    const WindowHandle stranger = addStranger();
    const WindowHandle gameWindow = addPlayingGame().window();
    feedbackLabelProcedure(state, state.main.label, kHotkeyFeedbackMessage, kHome, 0);
    EXPECT_EQ(clicksOn(gameWindow), 4u) << "the first tick, before any timer message";
    EXPECT_EQ(state.solver.targetWindow, gameWindow);
    EXPECT_EQ(postsTo(stranger), 0u);
}

// The record names the window played, keeps its picture as the first, and
// lists the windows passed over with why.
TEST_F(GameSearchTest, TheRecordListsTheWindowsPassedOver) {
    const WindowHandle stranger = addStranger();
    const WindowHandle minimised =
        addWindow(kGameTitleFragment, Picture(synthetic::gridOf(kPairs), {synthetic::kNoFrame, 160, 31}), 0, 1040);
    minimise(minimised);
    const WindowHandle gameWindow = addPlayingGame().window();
    pressHome();
    const HomeRecord& record = state.record;
    EXPECT_EQ(record.window.handle, gameWindow);
    ASSERT_EQ(record.passedOver.size(), 2u);
    EXPECT_EQ(record.passedOver[0].handle, stranger);
    EXPECT_EQ(record.passedOver[0].why, PassedOver::NoPanel);
    EXPECT_EQ(record.passedOver[0].title, "连连看角色 攻略 - web");
    EXPECT_EQ(record.passedOver[1].handle, minimised);
    EXPECT_EQ(record.passedOver[1].why, PassedOver::Minimised);
    // The first picture stays the reader's until a later read of the same Home replaces it.
    const Bitmap& first = record.firstCapture ? *record.firstCapture : *state.reader.screenImage;
    EXPECT_EQ(first.width(), 800) << "the game's picture, not the minimised window's";
    EXPECT_EQ(first.getPixel(9, 589), synthetic::kPanelColour);
}

// More strangers than a Home judges: it stops there, and the game below them is not reached.
TEST_F(GameSearchTest, AHomeJudgesAtMostEightWindows) {
    std::vector<WindowHandle> strangers;
    for (int i = 0; i < 8; ++i) strangers.push_back(addWindow(kStrangerTitle, pageWithTiles(), 950, 60 + 650 * i));
    const WindowHandle gameWindow = addPlayingGame().window();
    pressHome();
    EXPECT_EQ(clicksOn(gameWindow), 0u);
    EXPECT_EQ(label(), kNoBoardInWindow);
    EXPECT_EQ(platform.countCalls("BitBlt"), 8u) << "one capture a window judged";

    platform.removeWindow(strangers.back());
    platform.posted.clear();
    pressHome();
    EXPECT_EQ(clicksOn(gameWindow), 4u) << "the eighth window judged is the game";
}

}  // namespace
}  // namespace morvish
