// Boards for the twin in memory that the shell's tests deal.
#pragma once

#include "board_grid.h"
#include "twin_layout.h"

namespace morvish::synthetic {

// Pairs of a kind side by side along rows 2, 4, 6, ...: every pair links at once.
inline practice::Grid pairsInRows(int pairs) {
    practice::Grid grid;
    int placed = 0;
    for (int row = 2; row <= practice::kRows && placed < pairs; row += 2) {
        for (int column = 1; column + 1 <= practice::kColumns && placed < pairs; column += 3) {
            grid.set({column, row}, placed + 1);
            grid.set({column + 1, row}, placed + 1);
            ++placed;
        }
    }
    return grid;
}

}  // namespace morvish::synthetic
