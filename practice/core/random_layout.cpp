/*
 * Builds a reproducible layout from one mt19937 seeded with the request's seed. It shuffles the
 * candidate cells, builds the tile types in matching pairs, shuffles those too, then puts tile i
 * on cell i. Changing the order of the draws changes every layout for a given seed.
 */
#include "random_layout.h"

#include <random>
#include <utility>
#include <vector>

namespace practice {
namespace {

// Uniform in 0..bound-1 by rejection, so layouts do not depend on a library's distributions.
std::uint32_t below(std::mt19937& rng, std::uint32_t bound) {
    // limit is a whole multiple of bound, so redrawing values at or above it makes each remainder
    // equally likely. For bound 3, 0xFFFFFFFF % 3 is 0, so only the single value 0xFFFFFFFF is
    // redrawn. bound must not be 0.
    const std::uint32_t limit = 0xFFFFFFFFu - (0xFFFFFFFFu % bound);
    std::uint32_t value;
    do {
        value = static_cast<std::uint32_t>(rng());
    } while (value >= limit);
    return value % bound;
}

template <typename T>
void shuffle(std::vector<T>& items, std::mt19937& rng) {
    for (std::size_t i = items.size(); i > 1; --i) {
        std::swap(items[i - 1], items[below(rng, static_cast<std::uint32_t>(i))]);
    }
}

}  // namespace

Grid makeRandomLayout(const LayoutRequest& request) {
    std::mt19937 rng(request.seed);

    std::vector<CellPos> cells = request.cells;
    if (cells.empty()) {
        for (int row = 1; row <= kRows; ++row) {
            for (int column = 1; column <= kColumns; ++column) cells.push_back({column, row});
        }
    }
    shuffle(cells, rng);

    std::vector<int> tiles;
    for (int pair = 0; pair < request.tiles / 2; ++pair) {
        // Worked example with types 3 and tiles 8: pairs 0 to 3 get types 1, 2, 3 and 1.
        const int type = pair % request.types + 1;
        tiles.push_back(type);
        tiles.push_back(type);
    }
    shuffle(tiles, rng);

    Grid grid;
    // Tiles beyond the cell count are dropped, and cells beyond the tile count stay empty.
    for (std::size_t i = 0; i < tiles.size() && i < cells.size(); ++i) grid.set(cells[i], tiles[i]);
    return grid;
}

}  // namespace practice
