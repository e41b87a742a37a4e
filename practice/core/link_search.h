#pragma once
// Whether two tiles can be joined by a path of at most three straight segments (two turns)
// that runs through empty cells only and never leaves the board, and which path that is.

#include "board_grid.h"

#include <optional>
#include <vector>

namespace practice {

constexpr int kMaxSegments = 3;

// True when some path of at most kMaxSegments segments joins a and b. Both must be on the
// board and distinct; their own contents are ignored (the caller checks the types match).
bool canConnect(const Grid& grid, CellPos a, CellPos b);

// The cells such a path crosses between a and b, in order from a, ends left out: empty for
// neighbours. One with the fewest segments; none when a and b do not link.
std::optional<std::vector<CellPos>> findLinkPath(const Grid& grid, CellPos a, CellPos b);

}  // namespace practice
