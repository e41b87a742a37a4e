/*
 * Answers questions about a read board: hidden cells, clearance, even counts per kind, and whether
 * PairFinder finds a linkable pair.
 */
#include "solver/board_judgements.h"

#include <array>

#include "solver/burst.h"
#include "solver/pair_finder.h"

namespace morvish {

bool hasHiddenCell(const Board& board) {
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        if (board.cell(index).typeId < 0) return true;
    }
    return false;
}

bool boardCleared(const Board& board) { return tilesLeft(board) == 0 && !hasHiddenCell(board); }

bool everyKindEven(const Board& board) {
    // A read numbers its kinds 1, 2, ... in reading order, so there are at most as many as cells.
    std::array<bool, kCellCount + 1> odd{};
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        const std::int32_t type = board.cell(index).typeId;
        if (type <= 0) continue;
        // A type above kCellCount cannot come from a read, so it fails the board rather than index
        // past odd.
        if (type > kCellCount) return false;
        // Each tile flips its kind's flag: three tiles of kind 4 leave odd[4] set, two leave it
        // clear.
        odd[static_cast<std::size_t>(type)] = !odd[static_cast<std::size_t>(type)];
    }
    for (const bool kindOdd : odd) {
        if (kindOdd) return false;
    }
    return true;
}

bool boardClean(const Board& board) { return !hasHiddenCell(board) && everyKindEven(board); }

bool hasLinkablePair(const Board& board) {
    CellPos first{};
    CellPos second{};
    return PairFinder(board).findPair(first, second);
}

}  // namespace morvish
