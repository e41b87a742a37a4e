#pragma once
// Where each new game's layout comes from: a fixed board (from a file) every time, or random
// layouts from seed, seed + 1, seed + 2 ... so a run with --seed is repeatable game by game.

#include "board_grid.h"
#include "random_layout.h"

#include <optional>

namespace practice {

class LayoutSource {
public:
    static LayoutSource fixedBoard(const Grid& grid);
    static LayoutSource randomFrom(const LayoutRequest& first);

    Grid next();

private:
    std::optional<Grid> fixed_;
    LayoutRequest request_;
};

}  // namespace practice
