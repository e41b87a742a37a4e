// The link test written step by step as the rule is stated: three tests built
// from walks along rows and columns. The program calls the faster canLink of
// link_test.h; this version stays as the reference that one is checked and
// measured against.
#pragma once

#include "solver/board.h"

namespace morvish::literal {

// straightLink, then oneCornerLink, then twoCornerLink; the first success decides.
bool canLink(const Board& board, CellPos first, CellPos second);

// Same row or column, every cell strictly between empty, the second occupied.
bool straightLink(const Board& board, CellPos first, CellPos second);

// One turn, at (second.column, first.row) or at (first.column, second.row).
// The second cell may be empty: twoCornerLink passes its turning points here.
bool oneCornerLink(const Board& board, CellPos first, CellPos second);

// Two turns: tries every empty cell reachable in a straight line from the
// second cell (down, up, right, left) as the last turning point.
bool twoCornerLink(const Board& board, CellPos first, CellPos second);

}  // namespace morvish::literal
