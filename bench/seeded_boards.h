// Dense boards as a game deals them, the same for the same seed: about 200
// tiles in pairs, of 20 to 40 kinds, at random places.
#pragma once

#include <cstdint>
#include <vector>

#include "board_grid.h"
#include "solver/board.h"

namespace morvish::bench {

inline constexpr std::int32_t kDenseTiles = 200;

// 20 + seed % 21 kinds; the remaining cells are empty.
Board denseBoard(std::uint32_t seed, std::int32_t tiles = kDenseTiles);

// The board in the practice game's layout, each kind a tile type of the game,
// for the game's picture of it.
practice::Grid gridOf(const Board& board);

// The typeIds of all 209 cells, in flat-index order.
std::vector<std::int32_t> typeIdsOf(const Board& board);
void setTypeIds(Board& board, const std::vector<std::int32_t>& typeIds);

// The typeIds at the start of every tick of a burst on the board, up to the
// tick that ends it, as the literal burst plays it.
std::vector<std::vector<std::int32_t>> tickStarts(const Board& board);

}  // namespace morvish::bench
