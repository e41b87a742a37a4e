/*
 * Holds one game's grid, its tile count and the current selection, and turns each click into a
 * ClickOutcome. A click on an empty cell, or outside the board, clears the selection. A click on a
 * tile either removes it together with the selected tile, when linkWithSelection finds a path, or
 * makes it the new selection. hasMove tests every pair with canConnect.
 */
#include "game_model.h"

#include "link_search.h"

#include <utility>

namespace practice {

GameModel::GameModel(const Grid& layout) : grid_(layout), tilesLeft_(layout.tileCount()) {}

ClickOutcome GameModel::click(std::optional<CellPos> cell) {
    ClickOutcome outcome;
    outcome.selectionBefore = selection_;

    // Any click that does not remove a pair ends here or in the else branch, so the selection is
    // always either empty or a tile.
    if (!cell || grid_.isEmpty(*cell)) {
        selection_.reset();
    } else if (auto link = linkWithSelection(*cell)) {
        outcome.removed = true;
        outcome.removedFirst = *selection_;
        outcome.removedSecond = *cell;
        outcome.linkPath = std::move(*link);
        // The path is already found, because the search needs both tiles still on the grid.
        grid_.set(*selection_, 0);
        grid_.set(*cell, 0);
        tilesLeft_ -= 2;
        outcome.solved = tilesLeft_ == 0;
        selection_.reset();
    } else {
        selection_ = cell;
    }

    outcome.selectionAfter = selection_;
    return outcome;
}

bool GameModel::hasMove() const {
    for (int i = 0; i < kCellCount; ++i) {
        // Index i runs row by row: with 19 columns, i = 20 is column 2, row 2.
        const CellPos a{i % kColumns + 1, i / kColumns + 1};
        if (grid_.isEmpty(a)) continue;
        for (int j = i + 1; j < kCellCount; ++j) {
            const CellPos b{j % kColumns + 1, j / kColumns + 1};
            // a is a tile, so a matching type means b is a tile too; starting j after i tests each
            // pair only once.
            if (grid_.at(b) == grid_.at(a) && canConnect(grid_, a, b)) return true;
        }
    }
    return false;
}

// Found before the pair is emptied: the path runs between the two tiles.
std::optional<std::vector<CellPos>> GameModel::linkWithSelection(CellPos cell) const {
    if (!selection_ || *selection_ == cell || grid_.at(*selection_) != grid_.at(cell)) return std::nullopt;
    return findLinkPath(grid_, *selection_, cell);
}

}  // namespace practice
