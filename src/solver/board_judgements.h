// What a board read says about the game, asked by whoever watches it: whether
// it is cleared, whether it can be trusted as the game's own deal, and whether
// a burst would find a pair on it. None of these allocates: the watch asks
// them every 100 ms.
#pragma once

#include "solver/board.h"

namespace morvish {

// Some cell is hidden: something lies over the board there.
bool hasHiddenCell(const Board& board);

// Neither tiles nor hidden cells.
bool boardCleared(const Board& board);

// A board is dealt in pairs: a kind seen an odd number of times is a picture
// the game has drawn over (a selected tile, a removal's drawing, a combo text,
// a cover).
bool everyKindEven(const Board& board);

// Nothing hidden and every kind even: the board as the game dealt it, so
// tiles no path links are really stuck.
bool boardClean(const Board& board);

// Some tile links to another of its kind.
bool hasLinkablePair(const Board& board);

}  // namespace morvish
