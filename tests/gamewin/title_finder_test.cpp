// The trigger's finder, which matches a title in either form: on code page 936
// it picks the window the byte finder picks, and on other code pages it still
// finds the game, whether the game is a Unicode program or stores its title as
// GBK bytes.
#include "gamewin/title_finder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fake/fake_code_page.h"
#include "fake/fake_platform.h"
#include "gamewin/window_finder.h"

namespace morvish {
namespace {

using fake::FakePlatform;
using fake::FakeWindow;

struct TitledWindow {
    std::u16string title;
    bool visible = true;
};

// Windows topmost first, and the index of the one to be found, or -1.
struct SceneCase {
    const char* what;
    std::vector<TitledWindow> windows;
    int found;
};

std::ostream& operator<<(std::ostream& out, const SceneCase& c) { return out << c.what; }

const std::u16string kGame = u"连连看角色";

// Two-byte GBK characters whose bytes hold the fragment's bytes one byte off:
// 81 C1 | AC C1 | AC BF | B4 BD | C7 C9 | AB A1.
std::u16string straddlingTitle() { return fake::fromAnsi("\x81\xC1\xAC\xC1\xAC\xBF\xB4\xBD\xC7\xC9\xAB\xA1", "CP936"); }

const std::vector<SceneCase> kScenes = {
    {"no windows", {}, -1},
    {"the game alone", {{kGame}}, 0},
    {"the fragment inside a longer title", {{u"Go" + kGame + u" 2.0 - 第3关"}}, 0},
    {"only 连连看 of it", {{u"连连看 2.0"}}, -1},
    {"below other windows", {{u"Editor"}, {u"连连看"}, {kGame}}, 2},
    {"two games: the higher one", {{u"Zeredire4.6"}, {kGame + u" A"}, {kGame + u" B"}}, 1},
    {"a hidden game is skipped", {{kGame + u" hidden", false}, {kGame + u" shown"}}, 1},
    {"only hidden games", {{kGame, false}}, -1},
    {"bytes of the fragment across characters", {{straddlingTitle()}}, -1},
    {"after a character outside GBK", {{u"\U0001F600" + kGame}}, 0},
    {"ending 254 bytes in", {{std::u16string(122, u'字') + kGame}}, 0},
};

class TitleFinderOnCodePage936 : public ::testing::TestWithParam<SceneCase> {};

TEST_P(TitleFinderOnCodePage936, PicksTheWindowTheByteFinderPicks) {
    const SceneCase& c = GetParam();
    FakePlatform platform;
    std::vector<WindowHandle> handles;
    for (const TitledWindow& w : c.windows) {
        FakeWindow window;
        window.wideTitle = w.title;
        window.visible = w.visible;
        handles.push_back(platform.addWindow(window));
    }
    const WindowHandle expected = c.found < 0 ? -1 : handles[static_cast<std::size_t>(c.found)];
    EXPECT_EQ(findWindowByTitle(platform, kGameTitleFragmentWide, kGameTitleFragment), expected);
    EXPECT_EQ(findWindowHandle(platform, "", "", kGameTitleFragment), expected);
}

INSTANTIATE_TEST_SUITE_P(Scenes, TitleFinderOnCodePage936, ::testing::ValuesIn(kScenes));

// A Unicode game's title: Western (1252) turns it into '?'s, Traditional
// Chinese (950) has no 连: the byte finder never finds the game there; the
// wide title does.
TEST(TitleFinderTest, FindsTheGameOnOtherCodePages) {
    for (const char* codePage : {"CP1252", "CP950", "CP936"}) {
        SCOPED_TRACE(codePage);
        FakePlatform platform;
        platform.ansiCodePage = codePage;
        FakeWindow other;
        other.wideTitle = u"连连看";
        platform.addWindow(other);
        FakeWindow game;
        game.wideTitle = u"练习 " + kGame;
        const WindowHandle gameWindow = platform.addWindow(game);

        EXPECT_EQ(findWindowByTitle(platform, kGameTitleFragmentWide, kGameTitleFragment), gameWindow);
        const bool gbk = std::string(codePage) == "CP936";
        EXPECT_EQ(findWindowHandle(platform, "", "", kGameTitleFragment), gbk ? gameWindow : -1);
    }
}

TEST(TitleFinderTest, EmptyFragmentFindsNothingWithoutListing) {
    FakePlatform platform;
    FakeWindow game;
    game.wideTitle = kGame;
    platform.addWindow(game);
    EXPECT_EQ(findWindowByTitle(platform, u"", ""), -1);
    EXPECT_TRUE(platform.calls.empty());
}

// A wide title is read as far as 254 units: a fragment that ends later is not seen.
TEST(TitleFinderTest, ReadsTitlesAsFarAsTheByteFinderReadsBytes) {
    for (const std::size_t before : {std::size_t{249}, std::size_t{250}}) {
        FakePlatform platform;
        platform.ansiCodePage = "CP1252";
        FakeWindow game;
        game.wideTitle = std::u16string(before, u'x') + kGame;
        const WindowHandle gameWindow = platform.addWindow(game);
        EXPECT_EQ(findWindowByTitle(platform, kGameTitleFragmentWide, kGameTitleFragment), before + 5 <= 254 ? gameWindow : -1)
            << before << " units before the fragment";
    }
}

// The two kinds of game: a Unicode program holds its title as UTF-16; a
// non-Unicode one set it as GBK bytes, which the system keeps through the
// local code page, so GetWindowTextA gives the same bytes back and
// GetWindowTextW gives them as read in that code page.
enum class GameKind { Unicode, Gbk };

WindowHandle addGame(FakePlatform& platform, GameKind kind, const std::u16string& title) {
    FakeWindow game;
    if (kind == GameKind::Unicode) {
        game.wideTitle = title;
    } else {
        game.title = fake::toAnsi(title, "CP936");
    }
    return platform.addWindow(game);
}

const char* const kCodePages[] = {"CP936", "CP1252", "CP950", "CP932"};

struct GameOnCodePage {
    GameKind kind;
    const char* codePage;
};

std::ostream& operator<<(std::ostream& out, const GameOnCodePage& c) {
    return out << (c.kind == GameKind::Unicode ? "Unicode" : "GBK") << " game on " << c.codePage;
}

std::vector<GameOnCodePage> everyGameOnEveryCodePage() {
    std::vector<GameOnCodePage> cases;
    for (const GameKind kind : {GameKind::Unicode, GameKind::Gbk}) {
        for (const char* codePage : kCodePages) cases.push_back({kind, codePage});
    }
    return cases;
}

class TitleFinderOnEveryCodePage : public ::testing::TestWithParam<GameOnCodePage> {
protected:
    TitleFinderOnEveryCodePage() { platform.ansiCodePage = GetParam().codePage; }

    static GameKind otherKind() {
        return GetParam().kind == GameKind::Unicode ? GameKind::Gbk : GameKind::Unicode;
    }

    WindowHandle find() { return findWindowByTitle(platform, kGameTitleFragmentWide, kGameTitleFragment); }

    FakePlatform platform;
};

TEST_P(TitleFinderOnEveryCodePage, FindsTheGameBelowOtherWindows) {
    FakeWindow editor;
    editor.wideTitle = u"连连看 - 记事本";
    platform.addWindow(editor);
    const WindowHandle game = addGame(platform, GetParam().kind, u"练习 - " + kGame);
    EXPECT_EQ(find(), game);
}

// One walk: a lower game of the other kind must not win because its kind of
// title is looked at first.
TEST_P(TitleFinderOnEveryCodePage, TheTopmostGameWinsOverALowerGameOfTheOtherKind) {
    const WindowHandle topmost = addGame(platform, GetParam().kind, kGame + u" 1");
    addGame(platform, otherKind(), kGame + u" 2");
    EXPECT_EQ(find(), topmost);
}

TEST_P(TitleFinderOnEveryCodePage, AHiddenGameIsSkippedForAVisibleOneBelow) {
    const WindowHandle hidden = addGame(platform, GetParam().kind, kGame);
    platform.window(hidden).visible = false;
    const WindowHandle shown = addGame(platform, otherKind(), kGame);
    EXPECT_EQ(find(), shown);
}

INSTANTIATE_TEST_SUITE_P(Games, TitleFinderOnEveryCodePage, ::testing::ValuesIn(everyGameOnEveryCodePage()),
                         [](const auto& info) {
                             return std::string(info.param.kind == GameKind::Unicode ? "Unicode" : "Gbk") +
                                    "On" + info.param.codePage;
                         });

}  // namespace
}  // namespace morvish
