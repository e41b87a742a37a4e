#pragma once
// The rules of one game: selecting tiles and removing linked pairs.

#include "board_grid.h"

#include <optional>
#include <vector>

namespace practice {

// What one click did, so the window can redraw just the touched cells and log the event.
struct ClickOutcome {
    std::optional<CellPos> selectionBefore;
    std::optional<CellPos> selectionAfter;
    bool removed = false;
    CellPos removedFirst;   // the tile that was selected
    CellPos removedSecond;  // the tile just clicked
    std::vector<CellPos> linkPath;  // the empty cells their link crossed, from the first
    bool solved = false;    // this removal emptied the board
};

class GameModel {
public:
    explicit GameModel(const Grid& layout);

    // A click on a cell, or on no cell (outside the board). Clicking the selected tile
    // again keeps it selected.
    ClickOutcome click(std::optional<CellPos> cell);

    // Whether any pair on the board can still be removed.
    bool hasMove() const;

    const Grid& grid() const { return grid_; }
    int tilesLeft() const { return tilesLeft_; }
    std::optional<CellPos> selection() const { return selection_; }

private:
    // The link of the selection and `cell` when they are a removable pair.
    std::optional<std::vector<CellPos>> linkWithSelection(CellPos cell) const;

    Grid grid_;
    int tilesLeft_;
    std::optional<CellPos> selection_;
};

}  // namespace practice
