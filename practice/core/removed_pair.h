#pragma once
// A pair the board has removed, as its drawings need it: the two tiles and the link between them.

#include "board_grid.h"

#include <vector>

namespace practice {

struct RemovedPair {
    CellPos first;               // the tile that was selected
    CellPos second;              // the tile clicked
    std::vector<CellPos> path;   // the empty cells the link crossed, from first to second
};

}  // namespace practice
