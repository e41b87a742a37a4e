#pragma once
// Times in the game's core: milliseconds of whatever clock the caller passes in, so the timing of
// the picture is plain arithmetic and tests can play it through.

#include <cstdint>

namespace practice {

using Millis = std::int64_t;

}  // namespace practice
