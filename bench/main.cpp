/*
 * Parses the benchmark flags and quits with status 1 on any it does not know, then registers every
 * case and runs those the flags select.
 */
#include <benchmark/benchmark.h>

#include "bench_registry.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    morvish::bench::registerLinkBenchmarks();
    morvish::bench::registerBurstBenchmarks();
    morvish::bench::registerReaderBenchmarks();
    morvish::bench::registerWatchBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
