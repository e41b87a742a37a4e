/*
 * Fills the row and column masks from a board read: all bits start occupied, and each typeId 0
 * cell is marked empty.
 */
#include "solver/empty_cell_masks.h"

namespace morvish {

EmptyCellMasks::EmptyCellMasks(const Board& board) {
    for (std::int32_t row = 1; row <= kRows; ++row) {
        for (std::int32_t column = 1; column <= kColumns; ++column) {
            // Only typeId 0 counts as empty, so hidden (negative) cells stay blocking like tiles.
            if (board.cell(flatIndex(column, row)).typeId == 0) setEmpty({column, row});
        }
    }
}

}  // namespace morvish
