// A watching read: what Home costs the window's thread every 100 ms while it
// waits for the game to settle: the capture of the twin's 800 x 600 window,
// the read of its 209 cells with the template set, and the comparison with the
// last read's samples (equal: the longest comparison, and no copy). The
// capture's pixels come from a prepared 24-bit picture by one copy per row, as
// GetDIBits hands them over; what GDI spends in the system is not measured here.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench_registry.h"
#include "fake/fake_game.h"
#include "fake/fake_platform.h"
#include "reader/capture.h"
#include "reader/tile_reader.h"
#include "seeded_boards.h"
#include "shell/home_watch.h"
#include "shell/process_state.h"

namespace morvish::bench {

namespace {

// The fake platform, but once the window's rows are prepared its bitmaps hold
// no pixels of their own (on Windows they live in the system, not in Morvish)
// and GetDIBits hands the rows over with one copy.
class PreparedScreen : public fake::FakePlatform {
public:
    std::vector<std::uint8_t> rows;  // the window's bottom-up 24-bit rows, as GetDIBits writes them; empty: not yet

    Handle createCompatibleBitmap(Handle dc, int width, int height) override {
        if (rows.empty()) return fake::FakePlatform::createCompatibleBitmap(dc, width, height);
        size_ = {width, height};
        return fake::FakePlatform::createCompatibleBitmap(dc, 1, 1);
    }

    int getObjectA(Handle bitmap, BitmapObject& object) override {
        const int result = fake::FakePlatform::getObjectA(bitmap, object);
        if (!rows.empty() && result != 0) {
            object.width = size_.x;
            object.height = size_.y;
        }
        return result;
    }

    bool bitBlt(Handle destination, int x, int y, int width, int height, Handle source, int sourceX, int sourceY,
                std::uint32_t rasterOperation) override {
        if (rows.empty()) {
            return fake::FakePlatform::bitBlt(destination, x, y, width, height, source, sourceX, sourceY,
                                              rasterOperation);
        }
        return true;
    }

    int getDIBits(Handle dc, Handle bitmap, std::uint32_t startScan, std::uint32_t scanLines, std::uint8_t* bits,
                  std::uint8_t* bitmapInfo, std::uint32_t usage) override {
        if (bits == nullptr || rows.empty()) {
            return fake::FakePlatform::getDIBits(dc, bitmap, startScan, scanLines, bits, bitmapInfo, usage);
        }
        std::memcpy(bits, rows.data(), rows.size());
        return static_cast<int>(scanLines);
    }

private:
    Point size_;
};

void watchingRead(benchmark::State& bench) {
    PreparedScreen platform;
    fake::FakeGame game(platform, gridOf(denseBoard(1)));
    const std::vector<std::uint8_t> capture = captureWindow(platform, game.window());
    platform.rows.assign(capture.begin() + 54, capture.end());  // behind the file and info headers

    ProcessState state(platform);
    initProcessState(state);
    state.solver.targetWindow = game.window();
    readBoard(platform, state.reader, state.solver, game.window());  // the template
    noteHomeBurstStarted(state);                                      // the samples a burst read
    readWhileWatching(state);                                         // the last read to compare with
    std::int64_t settled = 0;
    for (auto _ : bench) {
        settled += readWhileWatching(state) == WatchRead::Settled ? 1 : 0;
        platform.calls.clear();
    }
    bench.counters["settled"] = static_cast<double>(settled) / static_cast<double>(bench.iterations());
    bench.counters["kinds"] = state.solver.typeCounter;
}

}  // namespace

void registerWatchBenchmarks() {
    benchmark::RegisterBenchmark("watch-read/fast", watchingRead)->Unit(benchmark::kMillisecond);
}

}  // namespace morvish::bench
