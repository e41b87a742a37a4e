// The reader's benchmarks: to come with the reader's optimisation.
#include "bench_registry.h"

namespace morvish::bench {

void registerReaderBenchmarks() {}

}  // namespace morvish::bench
