// A broken property ends the run the way a crash does, so that libFuzzer keeps
// the input that showed it.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace morvish::fuzz {

inline void require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

}  // namespace morvish::fuzz
