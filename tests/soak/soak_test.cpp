// The solving run, 10,000 times over on the fake: a Home press reads a freshly
// dealt board (or meets a closed window, a failed conversion, a shrunken or
// empty window, a new background), the burst runs until its timer stops, and a
// second Home press reads the cleared board. The heap in use must come back to
// the same size at every measuring point; a leak shows there and, under
// LeakSanitizer, at exit.
//
// The game shows the practice game's picture (the twin's painter) in a window
// with the classic frame. Most cycles show a window of the board's top-left
// corner only (3 x 3 cells), so that its capture stays small: every step of a
// read up to the sampling still runs, the capture reading as no board, and the
// soak finishes in about a minute under AddressSanitizer. Every
// kFullBoardEvery-th cycle, and every measuring cycle, shows a window that
// holds the whole board.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "fake/fake_platform.h"
#include "gamewin/window_finder.h"
#include "shell/hotkey.h"
#include "shell/process_state.h"
#include "reader/tile_reader.h"
#include "solver/burst.h"
#include "support/synthetic_capture.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVISH_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MORVISH_SOAK_ASAN 1
#endif

#ifdef MORVISH_SOAK_ASAN
// From the sanitizer runtime (gcc ships no header for it): bytes the program holds.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace morvish {
namespace {

using synthetic::Picture;
using synthetic::WindowShape;

constexpr int kCycles = 10000;
constexpr int kWarmUpCycles = 500;
constexpr int kMeasureEvery = 500;
constexpr int kFullBoardEvery = 100;
// The state at a measuring point is the same every time, so the heap in use
// should match to the byte; this leaves room for allocator bookkeeping only.
// A leak of 8 bytes a cycle would exceed it.
constexpr std::size_t kHeapGrowthLimit = 64 * 1024;
constexpr int kMaxBurstTicks = 4;  // 104 pairs at most, 88 per tick
constexpr int kTileKinds = 24;
constexpr Point kFrame = synthetic::kClassicFrame;
// A window a little larger than the board panel, which ends at client x 604 and y 589.
constexpr WindowShape kFullWindow{kFrame, kFrame.x + 608, kFrame.y + 592};
// Columns 1..3 and rows 1..3: the third sample ends at client x 101 and y 284.
constexpr std::int32_t kCornerColumns = 3;
constexpr std::int32_t kCornerRows = 3;
constexpr WindowShape kCornerWindow{kFrame, kFrame.x + 102, kFrame.y + 285};
// The game's panel, and two others that the template is learned again from.
constexpr std::uint32_t kBackgrounds[] = {synthetic::kPanelColour, 0x6F4F2F, 0x305030};
constexpr int kCyclesPerBackground = 1000;

std::size_t heapInUse() {
#ifdef MORVISH_SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    // Blocks from the heap and blocks mapped on their own: glibc moves large
    // blocks from one to the other as its mapping threshold adapts.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::string megabytes(std::size_t bytes) { return std::to_string(bytes / 1024.0 / 1024.0).substr(0, 5) + " MB"; }

// What one cycle does to the game window before the first Home press.
enum class Scene { FullBoard, Corner, WindowClosed, ConversionFails, Shrunken, NoArea };

Scene drawScene(int cycle, std::mt19937& random) {
    // The same state at every measuring point, and a whole board now and then.
    if (cycle == 0 || cycle % kMeasureEvery == kMeasureEvery - 1 || cycle % kFullBoardEvery == 0) {
        return Scene::FullBoard;
    }
    const int roll = static_cast<int>(random() % 100);
    if (roll < 8) return Scene::WindowClosed;
    if (roll < 14) return Scene::ConversionFails;
    if (roll < 18) return Scene::Shrunken;
    if (roll < 20) return Scene::NoArea;
    return Scene::Corner;
}

class SoakTest : public testing::Test {
protected:
    SoakTest() : state(platform) {
        initProcessState(state);
        state.hotkeyId = kFirstHotkeyId;
        fake::FakeWindow timer;
        timer.className = "Morvish timer";
        timer.visible = false;
        state.solver.burstTimer.window = platform.addWindow(timer);
        fake::FakeWindow other;
        other.className = "Notepad";
        other.title = "notes.txt - Notepad";
        other.rect = {0, 0, 640, 480};
        platform.addWindow(other);
        openGame();
        // Made before the first measurement, so that the heap does not grow when the background changes.
        for (std::uint32_t background : kBackgrounds) {
            for (const bool full : {true, false}) {
                clearedPictures.emplace(std::make_pair(full, background),
                                        onBackground(Picture(practice::Grid{}, full ? kFullWindow : kCornerWindow),
                                                     background));
            }
        }
    }

    ~SoakTest() override { exitCleanup(state); }

    // The game window, topmost.
    void openGame() {
        fake::FakeWindow game;
        game.className = "GameBoard";
        game.title = "\xC1\xB7\xCF\xB0 - " + kGameTitleFragment;  // 练习 - 连连看角色
        game.clientOrigin = {40 + kFrame.x, 30 + kFrame.y};  // the outer corner at (40, 30)
        gameWindow = platform.addWindow(game);
        platform.zOrder.erase(std::find(platform.zOrder.begin(), platform.zOrder.end(), gameWindow));
        platform.zOrder.insert(platform.zOrder.begin(), gameWindow);
    }

    // The window shows `picture`, as wide and tall as the picture. The window's
    // pixel storage is reused, so the soak allocates nothing large of its own.
    void show(const Picture& picture) {
        fake::FakeWindow& game = platform.window(gameWindow);
        game.rect = {40, 30, 40 + picture.width(), 30 + picture.height()};
        game.pixels = picture.pixels();
    }

    // The picture with its board on the background colour, the panel's ring as the game keeps it.
    static Picture onBackground(Picture picture, std::uint32_t background) {
        picture.recolour(synthetic::kPanelColour, background);
        picture.paintPanelRing();
        return picture;
    }

    // The picture once every tile is gone, for a full or a corner window.
    const Picture& cleared(bool full, std::uint32_t background) const {
        return clearedPictures.at(std::make_pair(full, background));
    }

    // A fresh deal: random pairs of kTileKinds kinds (tile types of the practice
    // game) on random cells of the first `columns` x `rows`, painted into
    // `picture` for a window of this shape. Returns the kinds used.
    int deal(Picture& picture, WindowShape window, std::uint32_t background, std::int32_t columns, std::int32_t rows,
             std::mt19937& random) {
        std::vector<CellPos> cells;
        for (std::int32_t row = 1; row <= rows; ++row) {
            for (std::int32_t column = 1; column <= columns; ++column) cells.push_back(CellPos{column, row});
        }
        std::shuffle(cells.begin(), cells.end(), random);
        const auto pairs = random() % (cells.size() / 2 + 1);
        std::set<int> kinds;
        practice::Grid grid;
        for (std::size_t pair = 0; pair < pairs; ++pair) {
            const int kind = 1 + static_cast<int>(random() % kTileKinds);
            kinds.insert(kind);
            grid.set(synthetic::twinCell(cells[2 * pair]), kind);
            grid.set(synthetic::twinCell(cells[2 * pair + 1]), kind);
        }
        picture = onBackground(Picture(grid, window), background);
        return static_cast<int>(kinds.size());
    }

    void pressHome() { onHotkey(state, state.hotkeyId, 0); }

    void burstToCompletion() {
        int ticks = 0;
        while (platform.timerRunning(state.solver.burstTimer.window, kBurstTimerId)) {
            ASSERT_LT(ticks++, kMaxBurstTicks) << "the burst does not stop";
            onBurstTick(platform, state.solver);
        }
    }

    // The fake records every call; the soak must not measure its own records.
    void forgetRecords() {
        std::vector<fake::RecordedCall>().swap(platform.calls);
        std::vector<fake::PostedMessage>().swap(platform.posted);
    }

    fake::FakePlatform platform;
    ProcessState state;
    WindowHandle gameWindow = 0;
    Picture dealt{practice::Grid{}, kFullWindow};
    std::map<std::pair<bool, std::uint32_t>, Picture> clearedPictures;
};

TEST_F(SoakTest, TenThousandSolvingRunsKeepTheHeapFlat) {
    std::mt19937 random(20240611);
    std::size_t heapAfterWarmUp = 0;
    std::size_t heapPeak = 0;
    std::size_t heapLast = 0;
    std::size_t residentAfterWarmUp = 0;
    std::size_t residentPeak = 0;
    std::map<Scene, int> scenes;

    for (int cycle = 0; cycle < kCycles; ++cycle) {
        const Scene scene = drawScene(cycle, random);
        ++scenes[scene];
        const std::uint32_t background = kBackgrounds[cycle / kCyclesPerBackground % 3];
        const bool full = scene == Scene::FullBoard;
        const Picture& clearedPicture = cleared(full, background);

        const int kinds = full ? deal(dealt, kFullWindow, background, kColumns, kRows, random)
                               : deal(dealt, kCornerWindow, background, kCornerColumns, kCornerRows, random);
        show(dealt);
        fake::FakeWindow& game = platform.window(gameWindow);
        // A corner window ends somewhere between the first row of samples and the end of the third.
        if (scene == Scene::Corner) {
            game.rect.bottom = game.rect.top + kFrame.y + kSampleTop + 1 + static_cast<std::int32_t>(random() % 100);
        }
        if (scene == Scene::Shrunken) {
            game.rect.right = game.rect.left + 1 + static_cast<std::int32_t>(random() % kCornerWindow.width);
            game.rect.bottom = game.rect.top + 1 + static_cast<std::int32_t>(random() % kCornerWindow.height);
        }
        if (scene == Scene::NoArea) game.rect.bottom = game.rect.top;
        if (scene == Scene::WindowClosed) platform.removeWindow(gameWindow);
        platform.getDIBitsFails = scene == Scene::ConversionFails;

        pressHome();
        // The template is learned again on each new background, so every whole board is read as dealt.
        const bool checkable = full;
        if (checkable) {
            ASSERT_EQ(state.solver.typeCounter, kinds) << "cycle " << cycle;
        }
        burstToCompletion();
        if (HasFatalFailure()) return;

        // The game once the burst has cleared it: the background alone.
        if (scene == Scene::WindowClosed) openGame();
        platform.getDIBitsFails = false;
        show(clearedPicture);
        pressHome();
        if (checkable) {
            ASSERT_EQ(state.solver.typeCounter, 0) << "cycle " << cycle;
        }
        burstToCompletion();
        if (HasFatalFailure()) return;
        forgetRecords();
        ASSERT_EQ(platform.liveGdiObjects(), 0u) << "cycle " << cycle;

        if (cycle + 1 >= kWarmUpCycles && (cycle + 1) % kMeasureEvery == 0) {
            heapLast = heapInUse();
            if (heapAfterWarmUp == 0) {
                heapAfterWarmUp = heapLast;
                residentAfterWarmUp = residentBytes();
            }
            heapPeak = std::max(heapPeak, heapLast);
            residentPeak = std::max(residentPeak, residentBytes());
        }
    }

    const std::size_t residentFinal = residentBytes();
    std::cout << "soak: " << kCycles << " cycles: " << scenes[Scene::FullBoard] << " whole boards, "
              << scenes[Scene::Corner] << " corners, " << scenes[Scene::Shrunken] << " shrunken windows, "
              << scenes[Scene::WindowClosed] << " closed windows, " << scenes[Scene::ConversionFails]
              << " failed conversions, " << scenes[Scene::NoArea] << " windows without area\n"
              << "soak: heap in use after warm-up " << heapAfterWarmUp << " bytes, peak " << heapPeak << ", final "
              << heapLast << " (" << megabytes(heapLast) << ")\n"
              << "soak: resident after warm-up " << megabytes(residentAfterWarmUp) << ", peak "
              << megabytes(std::max(residentPeak, residentFinal)) << ", final " << megabytes(residentFinal) << "\n";
    EXPECT_LE(heapPeak, heapAfterWarmUp + kHeapGrowthLimit);
    EXPECT_LE(heapLast, heapAfterWarmUp + kHeapGrowthLimit);
}

}  // namespace
}  // namespace morvish
