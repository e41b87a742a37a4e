#pragma once
// Whether two tiles can be joined by a path of at most three straight segments (two turns)
// that runs through empty cells only and never leaves the board.

#include "board_grid.h"

namespace practice {

constexpr int kMaxSegments = 3;

// True when some path of at most kMaxSegments segments joins a and b. Both must be on the
// board and distinct; their own contents are ignored (the caller checks the types match).
bool canConnect(const Grid& grid, CellPos a, CellPos b);

}  // namespace practice
