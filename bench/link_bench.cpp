// One canLink call, literal and fast, over a fixed list of tile pairs: on
// dense boards, where most tiles are shut in, and on open boards, where the
// literal two-corner search walks the longest.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench_registry.h"
#include "seeded_boards.h"
#include "solver/link_test.h"
#include "solver/literal_link_test.h"

namespace morvish::bench {

namespace {

using LinkTest = bool (*)(const Board&, CellPos, CellPos);

struct Question {
    const Board* board;
    CellPos first;
    CellPos second;
};

CellPos positionOf(std::int32_t index) { return {(index - 1) % kColumns + 1, (index - 1) / kColumns + 1}; }

// Boards of `tiles` tiles and 64 pairs of tiles on each, the earlier tile first, as the burst asks.
std::vector<Question> questions(std::vector<Board>& boards, std::int32_t tiles) {
    std::vector<Question> result;
    std::mt19937 random(99);
    for (std::uint32_t seed = 1; seed <= 8; ++seed) boards.push_back(denseBoard(seed, tiles));
    for (const Board& board : boards) {
        std::vector<std::int32_t> occupied;
        for (std::int32_t index = 1; index <= kCellCount; ++index) {
            if (board.cell(index).typeId != 0) occupied.push_back(index);
        }
        for (int i = 0; i < 64; ++i) {
            std::int32_t a = occupied[random() % occupied.size()];
            std::int32_t b = occupied[random() % occupied.size()];
            if (a == b) continue;
            if (a > b) std::swap(a, b);
            result.push_back({&board, positionOf(a), positionOf(b)});
        }
    }
    return result;
}

void registerCase(const std::string& name, std::int32_t tiles) {
    struct Variant {
        const char* name;
        LinkTest test;
    };
    for (const Variant& variant : {Variant{"literal", &literal::canLink}, Variant{"fast", &canLink}}) {
        benchmark::RegisterBenchmark((name + "/" + variant.name).c_str(), [tiles, variant](benchmark::State& bench) {
            std::vector<Board> boards;
            const std::vector<Question> asked = questions(boards, tiles);
            std::size_t next = 0;
            std::int64_t linked = 0;
            for (auto _ : bench) {
                const Question& q = asked[next];
                next = next + 1 == asked.size() ? 0 : next + 1;
                linked += variant.test(*q.board, q.first, q.second);
            }
            benchmark::DoNotOptimize(linked);
            bench.counters["pairs"] = static_cast<double>(asked.size());
        })->Unit(benchmark::kNanosecond);
    }
}

}  // namespace

void registerLinkBenchmarks() {
    registerCase("canlink-blocked", kDenseTiles);
    registerCase("canlink-open", 24);
}

}  // namespace morvish::bench
