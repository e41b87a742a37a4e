// The reader on an 800 x 600 capture of a dense board as the game draws it (the
// practice game's picture, without a frame), literal and fast, with the
// capture itself left out: the window is captured once through the fake
// platform and loaded as the screen image, and each iteration samples and
// numbers the 209 cells from it. A first read starts without an empty
// template, a steady-state read with the one the first read found; a cold
// read is a process's first, which has not measured any sample before either.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench_registry.h"
#include "fake/fake_platform.h"
#include "reader/board_panel.h"
#include "reader/capture.h"
#include "reader/compressed_size.h"
#include "reader/literal_tile_reader.h"
#include "reader/tile_reader.h"
#include "seeded_boards.h"
#include "support/synthetic_capture.h"

namespace morvish::bench {

namespace {

using ReadCells = void (*)(ReaderState&, SolverState&);

// The dense board of seed 1 in the game's picture: each kind a tile type of the practice game.
synthetic::Picture densePicture() { return synthetic::Picture(gridOf(denseBoard(1))); }

const std::vector<std::uint8_t>& denseCapture() {
    static const std::vector<std::uint8_t> capture = [] {
        fake::FakePlatform platform;
        return captureWindow(platform, synthetic::addPictureWindow(platform, densePicture()));
    }();
    return capture;
}

struct ReadScene {
    ReadScene() {
        reader.screenImage = std::make_unique<Bitmap>();
        reader.screenImage->loadBmp(denseCapture());
        createBoard(solver);
    }
    ReaderState reader;
    SolverState solver;
};

std::int32_t templateCell(const ReadScene& scene) {
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        if (scene.solver.board->cell(index).image == scene.reader.emptyTemplate) return index;
    }
    return 0;
}

void registerRead(const char* variant, ReadCells read) {
    benchmark::RegisterBenchmark((std::string("read-steady/") + variant).c_str(), [read](benchmark::State& bench) {
        ReadScene scene;
        read(scene.reader, scene.solver);  // the first read sets the template
        for (auto _ : bench) read(scene.reader, scene.solver);
        bench.counters["kinds"] = scene.solver.typeCounter;
    })->Unit(benchmark::kMillisecond);

    // A process's very first read: no template, and no sample measured before.
    benchmark::RegisterBenchmark((std::string("read-cold/") + variant).c_str(), [read](benchmark::State& bench) {
        ReadScene scene;
        for (auto _ : bench) {
            scene.reader.emptyTemplate.clear();
            scene.reader.busySamples = BusySamples();
            read(scene.reader, scene.solver);
        }
        bench.counters["kinds"] = scene.solver.typeCounter;
    })->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark((std::string("read-first/") + variant).c_str(), [read](benchmark::State& bench) {
        ReadScene scene;
        for (auto _ : bench) {
            scene.reader.emptyTemplate.clear();
            read(scene.reader, scene.solver);
        }
        bench.counters["kinds"] = scene.solver.typeCounter;
        bench.counters["template cell"] = templateCell(scene);
    })->Unit(benchmark::kMillisecond);
}

void registerCompressedSize(const char* name, CellPos cell) {
    benchmark::RegisterBenchmark(name, [cell](benchmark::State& bench) {
        const TileImage sample = synthetic::expectedSample(densePicture(), cell);
        std::int64_t total = 0;
        for (auto _ : bench) total += compressedSize(sample);
        benchmark::DoNotOptimize(total);
        bench.counters["bytes"] = static_cast<double>(sample.size());
        bench.counters["size"] = compressedSize(sample);
    })->Unit(benchmark::kMicrosecond);
}

// Whether the capture shows the board panel, as every read of a Home judges
// it: the ring whole (a game in plain view), and the ring judged around a
// window over a third of the board, whose pixels are excused one by one.
void registerPanelJudgement() {
    benchmark::RegisterBenchmark("panel-judgement/shown", [](benchmark::State& bench) {
        ReadScene scene;
        const Point corner{kPanelLeft, kPanelTop};
        int shown = 0;
        for (auto _ : bench) shown += judgePanel(*scene.reader.screenImage, corner, {}) == PanelSight::Shown;
        benchmark::DoNotOptimize(shown);
        bench.counters["shown"] = shown > 0;
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("panel-judgement/covered", [](benchmark::State& bench) {
        ReadScene scene;
        const Point corner{kPanelLeft, kPanelTop};
        const CaptureView view{Rect{0, 0, 1920, 1080}, {{0, 150, 800, 300}, {372, 312, 651, 455}}};
        int shown = 0;
        for (auto _ : bench) shown += judgePanel(*scene.reader.screenImage, corner, view) == PanelSight::Shown;
        benchmark::DoNotOptimize(shown);
        bench.counters["shown"] = shown > 0;
    })->Unit(benchmark::kMicrosecond);
}

}  // namespace

void registerReaderBenchmarks() {
    registerPanelJudgement();
    registerRead("literal", &literal::readCells);
    registerRead("fast", [](ReaderState& reader, SolverState& solver) { readCells(reader, solver); });

    const Board board = denseBoard(1);
    CellPos tile{1, 1};
    CellPos empty{1, 1};
    for (std::int32_t index = kCellCount; index >= 1; --index) {
        const CellPos cell{(index - 1) % kColumns + 1, (index - 1) / kColumns + 1};
        (board.cell(index).typeId != 0 ? tile : empty) = cell;
    }
    registerCompressedSize("compressed-size/tile", tile);
    registerCompressedSize("compressed-size/empty", empty);
}

}  // namespace morvish::bench
