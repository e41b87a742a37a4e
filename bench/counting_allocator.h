// Counts every allocation the program makes through the global operator new,
// which this library replaces: a benchmark or test that links it can tell
// whether a piece of code allocates.
#pragma once

#include <cstdint>

namespace morvish::bench {

// Allocations made so far by the whole process.
std::uint64_t allocationCount();

}  // namespace morvish::bench
