#pragma once
// Random starting layouts: every type placed an even number of times on random cells, of the
// whole board or of a map's cells.

#include "board_grid.h"

#include <cstdint>
#include <vector>

namespace practice {

constexpr int kMaxRandomTiles = kCellCount - 1;  // the largest even count that fits
constexpr int kMaxRandomTypes = kMaxRandomTiles / 2;

struct LayoutRequest {
    std::uint32_t seed = 0;
    int types = 24;   // 1..kMaxRandomTypes
    int tiles = 176;  // even, 2..kMaxRandomTiles, at most as many as `cells`
    std::vector<CellPos> cells = {};  // where tiles may go; empty: anywhere on the board
};

// Pair i gets type (i mod types) + 1, so the counts differ by at most one pair and all are
// even. The same request always gives the same layout, on every platform.
Grid makeRandomLayout(const LayoutRequest& request);

}  // namespace practice
