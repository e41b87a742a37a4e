// home_press_trace: what the program posts and reads, in a fixed set of
// scenes on the in-memory platform, one line per posted message and per board.
//
// Built twice, once from the program's sources as they ship and once with
// MORVISH_LITERAL_STEPS=15 (every Windows call of the stated steps, also those
// whose results nothing reads). The two traces must be identical: that is the
// check that leaving those calls out changes nothing the game or the user sees.
// The capture's buffers differ too (one written once, or three copies), which
// only the boards can show. Scenes: Home presses on seeded boards, every burst of the Home and
// the watch between them run to the end, on a game that takes the clicks; a second Home
// after the first click of a burst longer than one tick; a Home over a selected tile, which
// the watch plays on from; clicks with and
// without coordinates; window searches with and without a process name.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <optional>
#include <random>
#include <vector>

#include "fake/fake_game.h"
#include "fake/fake_platform.h"
#include "gamewin/post_mouse.h"
#include "gamewin/window_finder.h"
#include "platform/win32_values.h"
#include "shell/home_watch.h"
#include "shell/hotkey.h"
#include "shell/process_state.h"
#include "shell/window_events.h"
#include "solver/burst.h"
#include "support/home_timers.h"
#include "support/synthetic_capture.h"

namespace morvish {
namespace {

using fake::FakePlatform;

constexpr std::int32_t kHomeId = 33001;
constexpr int kTickLimit = 1000;

// The calls the two builds differ in, summed over the scenes and reported on
// stderr, so that the comparison can tell the builds really differ.
struct CallsLeftOut {
    std::size_t snapshots = 0;
    std::size_t cursorQueries = 0;
    std::size_t timerTicks = 0;
    std::size_t paletteSelections = 0;

    void add(const FakePlatform& platform) {
        snapshots += platform.countCalls("CreateToolhelp32Snapshot");
        cursorQueries += platform.countCalls("GetCursorPos");
        paletteSelections += platform.countCalls("SelectPalette");
    }
};
CallsLeftOut callsLeftOut;

std::size_t clickCount(const FakePlatform& platform) {
    return static_cast<std::size_t>(std::count_if(platform.posted.begin(), platform.posted.end(),
                                                  [](const fake::PostedMessage& m) {
                                                      return m.message == win32::WM_LBUTTONDOWN;
                                                  }));
}

void printPosted(const FakePlatform& platform, std::size_t from) {
    for (std::size_t i = from; i < platform.posted.size(); ++i) {
        const fake::PostedMessage& m = platform.posted[i];
        std::cout << "post " << m.window << ' ' << m.message << ' ' << m.wParam << ' ' << m.lParam << '\n';
    }
}

void printBoard(const ProcessState& state) {
    std::cout << "board types=" << state.solver.typeCounter;
    for (std::int32_t index = 1; index <= kCellCount; ++index) std::cout << ' ' << state.solver.board->cell(index).typeId;
    std::cout << '\n';
}

// A game window showing `tiles` tiles of `types` kinds on seeded random cells,
// the way the practice game deals them, and the main window's timer window.
class Scene {
public:
    Scene(std::uint32_t seed, int types, int tiles) : state(platform) {
        initProcessState(state);
        state.hotkeyId = kHomeId;
        fake::FakeWindow timer;
        timer.visible = false;
        state.solver.burstTimer.window = platform.addWindow(timer);

        practice::Grid grid;
        std::vector<CellPos> cells;
        for (std::int32_t row = 1; row <= kRows; ++row) {
            for (std::int32_t column = 1; column <= kColumns; ++column) cells.push_back(CellPos{column, row});
        }
        std::mt19937 random(seed);
        std::shuffle(cells.begin(), cells.end(), random);
        for (int pair = 0; pair < tiles / 2; ++pair) {
            const int kind = pair % types + 1;
            grid.set(synthetic::twinCell(cells[2 * pair]), kind);
            grid.set(synthetic::twinCell(cells[2 * pair + 1]), kind);
        }
        // The game of the deal, frameless, which takes the clicks and removes what they link.
        game.emplace(platform, grid, Point{100, 50});
        platform.cursor = {123, 456};
    }

    // A hotkey as the window procedures deliver it: the label's feedback message.
    // Any other identifier than Home's only reads the board.
    void press(std::int32_t id) {
        std::cout << "hotkey " << id << '\n';
        feedbackLabelProcedure(state, state.main.label, 0x8075, static_cast<std::uintptr_t>(id), 0);
    }

    void pressHome() { press(kHomeId); }

    // The burst timer's WM_TIMER ticks, 1 ms apart, while it runs and `more` says so.
    template <typename More>
    void tickWhile(More more) {
        for (int ticks = 0; platform.timerRunning(state.solver.burstTimer.window, kBurstTimerId) && more(); ++ticks) {
            if (ticks == kTickLimit) {
                std::cout << "the burst does not stop\n";
                return;
            }
            game->advance(1);
            onTimerWindowTick(state, kBurstTimerId);
            ++callsLeftOut.timerTicks;
        }
    }

    // The Home to its end: its bursts, and the watch's reads 100 ms apart between them.
    void tickToTheEnd() {
        const synthetic::HomeTimersRun run = synthetic::runHomeTimers(state, platform, &*game, kTickLimit);
        callsLeftOut.timerTicks += static_cast<std::size_t>(run.burstTicks);
        if (!run.ended) {
            std::cout << "the burst does not stop\n";
            return;
        }
        printBoard(state);
        printLabel();
    }

    void printLabel() const {
        std::cout << "label";
        for (char16_t unit : state.main.labelText) std::cout << ' ' << static_cast<std::uint32_t>(unit);
        std::cout << '\n';
    }

    FakePlatform platform;
    ProcessState state;
    std::optional<fake::FakeGame> game;
};

void homeThenBurst(std::uint32_t seed, int types, int tiles) {
    std::cout << "scene seed=" << seed << " types=" << types << " tiles=" << tiles << '\n';
    Scene scene(seed, types, tiles);
    scene.press(kHomeId + 1);
    printBoard(scene.state);
    scene.pressHome();
    scene.tickToTheEnd();
    // A second press finds what the first left.
    scene.pressHome();
    scene.tickToTheEnd();
    printPosted(scene.platform, 0);
    std::cout << "clicks " << clickCount(scene.platform) << '\n';
    callsLeftOut.add(scene.platform);
}

// The second press comes once the burst's first click is out, as a user's would.
void secondHomeAfterTheFirstClick(std::uint32_t seed) {
    std::cout << "scene second home seed=" << seed << '\n';
    Scene scene(seed, 12, 208);
    scene.pressHome();
    scene.tickWhile([&] { return clickCount(scene.platform) == 0; });
    scene.pressHome();
    scene.tickToTheEnd();
    printPosted(scene.platform, 0);
    std::cout << "clicks " << clickCount(scene.platform) << '\n';
    callsLeftOut.add(scene.platform);
}

// The player has selected a tile: the first read sees it framed, the watch
// sees it plain once the burst has clicked elsewhere, and a second burst follows.
void homeWithTileSelected(std::uint32_t seed) {
    std::cout << "scene selected tile seed=" << seed << '\n';
    Scene scene(seed, 24, 176);
    for (int index = 0; index < practice::kCellCount; ++index) {
        const practice::CellPos cell{index % practice::kColumns + 1, index / practice::kColumns + 1};
        if (scene.game->grid().isEmpty(cell)) continue;
        scene.game->playerClicks(cell);
        break;
    }
    scene.pressHome();
    scene.tickToTheEnd();
    printPosted(scene.platform, 0);
    std::cout << "clicks " << clickCount(scene.platform) << '\n';
    callsLeftOut.add(scene.platform);
}

void clicks() {
    std::cout << "scene clicks\n";
    FakePlatform platform;
    fake::FakeWindow window;
    window.clientOrigin = {200, 300};
    const WindowHandle target = platform.addWindow(window);
    platform.cursor = {250, 330};
    for (std::int32_t button = 0; button <= 5; ++button) {
        for (std::int32_t action = 0; action <= 4; ++action) {
            postMouse(platform, target, 40, 200, button, action);
            postMouse(platform, target, -7, 70000, button, action);
            postMouse(platform, target, std::nullopt, 12, button, action);
            postMouse(platform, target, 12, std::nullopt, button, action);
            postMouse(platform, 0, 5, 6, button, action);
        }
    }
    printPosted(platform, 0);
    callsLeftOut.add(platform);
}

void windowSearches() {
    std::cout << "scene searches\n";
    FakePlatform platform;
    platform.addProcess(100, 0, "game.exe");
    platform.addProcess(200, 0, "other.exe");
    for (const auto& [title, process] : {std::pair<std::string, std::uint32_t>{"x " + kGameTitleFragment, 200},
                                         {kGameTitleFragment, 100},
                                         {"editor", 100}}) {
        fake::FakeWindow window;
        window.title = title;
        window.className = "Game";
        window.processId = process;
        platform.addWindow(window);
    }
    for (const char* process : {"", "game.exe", "other.exe", "none.exe"}) {
        for (const char* windowClass : {"", "Game", "Other"}) {
            for (const std::string& fragment : {std::string(), kGameTitleFragment, std::string("edit")}) {
                std::cout << "find '" << process << "' '" << windowClass << "' -> "
                          << findWindowHandle(platform, process, windowClass, fragment) << '\n';
            }
        }
    }
    callsLeftOut.add(platform);
}

}  // namespace
}  // namespace morvish

int main() {
    using namespace morvish;
    for (std::uint32_t seed = 1; seed <= 3; ++seed) homeThenBurst(seed, 24, 176);
    homeThenBurst(7, 40, 208);
    secondHomeAfterTheFirstClick(5);
    homeWithTileSelected(1);
    clicks();
    windowSearches();
    std::cerr << "snapshots " << callsLeftOut.snapshots << " cursor-queries " << callsLeftOut.cursorQueries
              << " timer-ticks " << callsLeftOut.timerTicks << " palette-selections "
              << callsLeftOut.paletteSelections << '\n';
    return 0;
}
