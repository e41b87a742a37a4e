// One tick (88 passes) and a whole burst on dense seeded boards, the literal
// burst and the program's, with the platform silent so that only the burst is
// timed. Each iteration first puts back the board's types and arms the timer,
// which costs a few hundred nanoseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench_registry.h"
#include "counting_allocator.h"
#include "seeded_boards.h"
#include "silent_platform.h"
#include "solver/burst.h"
#include "solver/literal_burst.h"

namespace morvish::bench {

namespace {

using Tick = void (*)(Platform&, SolverState&);
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kBoardCount = 16;

struct Burst {
    const char* name;
    Tick tick;
};
const Burst kBursts[] = {{"literal", &literal::onBurstTick}, {"fast", &onBurstTick}};

struct Scene {
    Scene() {
        state.board = std::make_unique<Board>();
        state.targetWindow = 1;
        state.burstTimer.window = 2;
    }
    // Back to the given types with the timer running, as after a trigger.
    void reset(const std::vector<std::int32_t>& typeIds) {
        setTypeIds(*state.board, typeIds);
        armBurstTimer(platform, state);
    }
    SilentPlatform platform;
    SolverState state;
};

double secondsOf(Clock::duration elapsed) { return std::chrono::duration<double>(elapsed).count(); }

double timeOneTick(Tick tick, Scene& scene, const std::vector<std::int32_t>& typeIds) {
    scene.reset(typeIds);
    const Clock::time_point start = Clock::now();
    tick(scene.platform, scene.state);
    return secondsOf(Clock::now() - start);
}

struct TickState {
    std::uint32_t seed;
    std::size_t tick;  // 1-based
    std::vector<std::int32_t> typeIds;
};

std::vector<TickState> allTickStates() {
    std::vector<TickState> states;
    for (std::uint32_t seed = 1; seed <= kBoardCount; ++seed) {
        const std::vector<std::vector<std::int32_t>> starts = tickStarts(denseBoard(seed));
        for (std::size_t tick = 0; tick < starts.size(); ++tick) states.push_back({seed, tick + 1, starts[tick]});
    }
    return states;
}

// The tick that takes this burst longest over all ticks of all seeded boards,
// each timed by its fastest of several runs.
const TickState& worstTick(Tick tick, const std::vector<TickState>& states) {
    Scene scene;
    const TickState* worst = &states.front();
    double worstSeconds = 0;
    for (const TickState& state : states) {
        double best = 1e9;
        for (int run = 0; run < 15; ++run) best = std::min(best, timeOneTick(tick, scene, state.typeIds));
        if (best > worstSeconds) {
            worstSeconds = best;
            worst = &state;
        }
    }
    return *worst;
}

// Runs `work` on a fresh copy of each state in turn.
template <typename Work>
void timeEach(benchmark::State& bench, const std::vector<std::vector<std::int32_t>>& states, Work work) {
    Scene scene;
    std::size_t next = 0;
    std::uint64_t passes = 0;
    const std::uint64_t allocationsBefore = allocationCount();
    for (auto _ : bench) {
        scene.reset(states[next]);
        next = (next + 1) % states.size();
        passes += work(scene);
    }
    bench.counters["allocs/pass"] =
        static_cast<double>(allocationCount() - allocationsBefore) / static_cast<double>(std::max<std::uint64_t>(passes, 1));
    bench.counters["boards"] = static_cast<double>(states.size());
}

void registerTimed(const std::string& name, std::vector<std::vector<std::int32_t>> states, Tick tick, bool toTheEnd) {
    benchmark::RegisterBenchmark(name.c_str(), [states, tick, toTheEnd](benchmark::State& bench) {
        timeEach(bench, states, [tick, toTheEnd](Scene& scene) {
            std::uint64_t passes = 0;
            do {
                tick(scene.platform, scene.state);
                passes += kPassesPerTick;
            } while (toTheEnd && scene.state.burstTimer.period != 0);
            return passes;
        });
    })->Unit(benchmark::kMicrosecond);
}

}  // namespace

void registerBurstBenchmarks() {
    const std::vector<TickState> states = allTickStates();
    std::vector<std::vector<std::int32_t>> firstTicks;
    for (const TickState& state : states) {
        if (state.tick == 1) firstTicks.push_back(state.typeIds);
    }
    for (const Burst& burst : kBursts) {
        const TickState& worst = worstTick(burst.tick, states);
        registerTimed(std::string("tick-worst/") + burst.name + "/board:" + std::to_string(worst.seed) +
                          "/tick:" + std::to_string(worst.tick),
                      {worst.typeIds}, burst.tick, false);
    }
    for (const Burst& burst : kBursts) {
        registerTimed(std::string("tick-first/") + burst.name, firstTicks, burst.tick, false);
    }
    for (const Burst& burst : kBursts) {
        registerTimed(std::string("clear/") + burst.name, firstTicks, burst.tick, true);
    }
}

}  // namespace morvish::bench
