// canLink answers through the link rule over lines of the board, which asks
// each cell at most a few times. straightLink, oneCornerLink and twoCornerLink
// are the stated tests themselves (literal_link_test.cpp).
#include "solver/link_test.h"

#include "solver/board_lines.h"
#include "solver/link_rule.h"
#include "solver/literal_link_test.h"

namespace morvish {

bool canLink(const Board& board, CellPos first, CellPos second) {
    // The burst only asks about two different tiles; anything else (an empty
    // end, one cell twice) gets the stated tests' own answer.
    const bool twoTiles = board.cell(first).typeId != 0 && board.cell(second).typeId != 0 &&
                          flatIndex(first) != flatIndex(second);
    if (!twoTiles) return literal::canLink(board, first, second);
    const BoardLines lines(board);
    return tilesLink(lines, first, runsOf(lines, first), second);
}

bool straightLink(const Board& board, CellPos first, CellPos second) {
    return literal::straightLink(board, first, second);
}

bool oneCornerLink(const Board& board, CellPos first, CellPos second) {
    return literal::oneCornerLink(board, first, second);
}

bool twoCornerLink(const Board& board, CellPos first, CellPos second) {
    return literal::twoCornerLink(board, first, second);
}

}  // namespace morvish
