// Whether two tiles can be joined under the game's rule: a path of at most
// three horizontal or vertical segments through empty cells, never leaving the
// 19 x 11 board. Reads typeIds only and keeps no state. Only typeId 0 is
// empty: a hidden cell (negative) blocks a path as a tile does.
#pragma once

#include "solver/board.h"

namespace morvish {

// Whether straightLink, oneCornerLink or twoCornerLink succeeds.
bool canLink(const Board& board, CellPos first, CellPos second);

// Same row or column, every cell strictly between empty, the second occupied.
bool straightLink(const Board& board, CellPos first, CellPos second);

// One turn, at (second.column, first.row) or at (first.column, second.row).
// The second cell may be empty: twoCornerLink passes its turning points here.
bool oneCornerLink(const Board& board, CellPos first, CellPos second);

// Two turns: tries every empty cell reachable in a straight line from the
// second cell (down, up, right, left) as the last turning point.
bool twoCornerLink(const Board& board, CellPos first, CellPos second);

}  // namespace morvish
