// The solving run, 10,000 times over on the fake: a Home press reads a freshly
// dealt board (or meets a closed window, a failed conversion, a shrunken or
// empty window, a new background), the burst runs until its timer stops, and a
// second Home press reads the cleared board. The heap in use must come back to
// the same size after every stretch of cycles; a leak shows there and, under
// LeakSanitizer, at exit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "fake/fake_platform.h"
#include "gamewin/window_finder.h"
#include "shell/hotkey.h"
#include "shell/process_state.h"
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

constexpr int kCycles = 10000;
constexpr int kWarmUpCycles = 500;
constexpr int kMeasureEvery = 500;
// The state at a measuring point is the same every time, so the heap in use
// should match to the byte; this leaves room for allocator bookkeeping only.
// A leak of 8 bytes a cycle would exceed it.
constexpr std::size_t kHeapGrowthLimit = 64 * 1024;
constexpr int kMaxBurstTicks = 4;  // 104 pairs at most, 88 per tick
constexpr int kTileKinds = 24;
constexpr std::int32_t kWindowWidth = 600;
constexpr std::int32_t kWindowHeight = 570;
constexpr std::uint32_t kBackgrounds[] = {0x2F4F6F, 0x6F4F2F, 0x305030};
constexpr int kCyclesPerBackground = 1000;

std::size_t heapInUse() {
#ifdef MORVISH_SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::string megabytes(std::size_t bytes) { return std::to_string(bytes / 1024.0 / 1024.0).substr(0, 6) + " MB"; }

// What one cycle does to the game window before the Home press.
enum class Scene { Board, WindowClosed, ConversionFails, Shrunken, NoArea };

Scene drawScene(std::mt19937& random, bool measuringCycle) {
    if (measuringCycle) return Scene::Board;  // the same state at every measuring point
    const int roll = static_cast<int>(random() % 100);
    if (roll < 8) return Scene::WindowClosed;
    if (roll < 14) return Scene::ConversionFails;
    if (roll < 18) return Scene::Shrunken;
    if (roll < 20) return Scene::NoArea;
    return Scene::Board;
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
        showGame();
    }

    ~SoakTest() override { exitCleanup(state); }

    void showGame() {
        fake::FakeWindow game;
        game.className = "GameBoard";
        game.title = "QQ\xD3\xCE\xCF\xB7 - " + kGameTitleFragment;  // QQ游戏 - 连连看角色
        game.rect = {40, 30, 40 + kWindowWidth, 30 + kWindowHeight};
        game.clientOrigin = {43, 56};
        gameWindow = platform.addWindow(game);
        platform.zOrder.erase(std::find(platform.zOrder.begin(), platform.zOrder.end(), gameWindow));
        platform.zOrder.insert(platform.zOrder.begin(), gameWindow);
    }

    // Up to 104 pairs of kTileKinds kinds on random cells; how many kinds were used.
    int dealBoard(Picture& picture, std::mt19937& random) {
        std::vector<std::int32_t> cells(kCellCount);
        for (std::int32_t i = 0; i < kCellCount; ++i) cells[i] = i + 1;
        std::shuffle(cells.begin(), cells.end(), random);
        const int pairs = static_cast<int>(random() % (kCellCount / 2 + 1));
        std::set<std::uint32_t> kinds;
        for (int pair = 0; pair < pairs; ++pair) {
            const std::uint32_t kind = 1 + random() % kTileKinds;
            kinds.insert(kind);
            for (int half = 0; half < 2; ++half) {
                const std::int32_t index = cells[static_cast<std::size_t>(2 * pair + half)];
                picture.drawTile(CellPos{(index - 1) % kColumns + 1, (index - 1) / kColumns + 1}, kind);
            }
        }
        return static_cast<int>(kinds.size());
    }

    void show(const Picture& picture) {
        fake::FakeWindow& game = platform.window(gameWindow);
        game.rect = {40, 30, 40 + picture.width(), 30 + picture.height()};
        game.pixels = picture.pixels();
    }

    void pressHome() { onHotkey(state, state.hotkeyId, 0); }

    void burstToCompletion() {
        int ticks = 0;
        while (platform.timerRunning(state.solver.burstTimer.window, kBurstTimerId)) {
            ASSERT_LT(ticks++, kMaxBurstTicks) << "the burst does not stop";
            onBurstTick(platform, state.solver);
        }
    }

    // The fake records every call; a soak must not measure its own records.
    void forgetRecords() {
        std::vector<fake::RecordedCall>().swap(platform.calls);
        std::vector<fake::PostedMessage>().swap(platform.posted);
    }

    fake::FakePlatform platform;
    ProcessState state;
    WindowHandle gameWindow = 0;
};

TEST_F(SoakTest, TenThousandSolvingRunsKeepTheHeapFlat) {
    std::mt19937 random(20240611);
    std::size_t heapAfterWarmUp = 0;
    std::size_t heapPeak = 0;
    std::size_t heapLast = 0;
    std::size_t residentAfterWarmUp = 0;
    std::size_t residentPeak = 0;
    int windowsClosed = 0;
    int failedCaptures = 0;

    for (int cycle = 0; cycle < kCycles; ++cycle) {
        const bool measuring = cycle % kMeasureEvery == kMeasureEvery - 1;
        const Scene scene = cycle == 0 ? Scene::Board : drawScene(random, measuring);
        const std::uint32_t background = kBackgrounds[cycle / kCyclesPerBackground % 3];

        Picture picture(kWindowWidth, kWindowHeight, background);
        if (scene == Scene::Shrunken) picture = Picture(1 + random() % 400, 1 + random() % 300, background);
        if (scene == Scene::NoArea) picture = Picture(0, 0, background);
        const int kinds = dealBoard(picture, random);
        show(picture);
        if (scene == Scene::WindowClosed) {
            platform.removeWindow(gameWindow);
            ++windowsClosed;
        }
        platform.getDIBitsFails = scene == Scene::ConversionFails;
        if (scene != Scene::Board && scene != Scene::Shrunken) ++failedCaptures;

        pressHome();
        const bool plainBoard = scene == Scene::Board && background == kBackgrounds[0];
        if (plainBoard) {
            ASSERT_EQ(state.solver.typeCounter, kinds) << "cycle " << cycle;
        }
        burstToCompletion();
        if (HasFatalFailure()) return;

        // The game after the burst: every tile gone, the background left.
        if (scene == Scene::WindowClosed) showGame();
        platform.getDIBitsFails = false;
        show(Picture(kWindowWidth, kWindowHeight, background));
        pressHome();
        if (plainBoard) {
            ASSERT_EQ(state.solver.typeCounter, 0) << "cycle " << cycle;
        }
        burstToCompletion();
        if (HasFatalFailure()) return;
        forgetRecords();
        ASSERT_EQ(platform.liveGdiObjects(), 0u) << "cycle " << cycle;

        if (measuring && cycle >= kWarmUpCycles) {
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
    std::cout << "soak: " << kCycles << " cycles (" << windowsClosed << " with the window closed, " << failedCaptures
              << " failed captures)\n"
              << "soak: heap in use after warm-up " << megabytes(heapAfterWarmUp) << ", peak " << megabytes(heapPeak)
              << ", final " << megabytes(heapLast) << " (" << static_cast<long long>(heapLast) -
                                                                 static_cast<long long>(heapAfterWarmUp)
              << " bytes grown)\n"
              << "soak: resident after warm-up " << megabytes(residentAfterWarmUp) << ", peak "
              << megabytes(std::max(residentPeak, residentFinal)) << ", final " << megabytes(residentFinal) << "\n";
    EXPECT_LE(heapPeak, heapAfterWarmUp + kHeapGrowthLimit);
    EXPECT_LE(heapLast, heapAfterWarmUp + kHeapGrowthLimit);
}

}  // namespace
}  // namespace morvish
