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

// Rows 1 to `rows` full of groups A B B A in columns 1-4, 5-8, 9-12 and 13-16:
// an A pair links only once its B pair has gone, straight through the two
// cells that removal emptied.
inline practice::Grid pairsAroundPairs(int rows) {
    practice::Grid grid;
    int kind = 0;
    for (int row = 1; row <= rows && row <= practice::kRows; ++row) {
        for (int column = 1; column + 3 <= 16; column += 4) {
            const int outer = ++kind;
            const int inner = ++kind;
            grid.set({column, row}, outer);
            grid.set({column + 1, row}, inner);
            grid.set({column + 2, row}, inner);
            grid.set({column + 3, row}, outer);
        }
    }
    return grid;
}

}  // namespace morvish::synthetic
