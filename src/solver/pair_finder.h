// Finds the pair an elimination pass removes (the earliest tile in flat-index
// order that links to a later tile of its type, with its earliest such
// partner) without testing every tile against every later one:
//   - a tile with no empty neighbour can only link to a neighbour, so only
//     tiles next to an empty cell or next to a tile of their own type are tried
//     as first cells, and such a partner only as the first cell's neighbour;
//   - each tile's later partners are chained in flat-index order;
//   - the link rule runs over bit masks of the empty cells.
// A hidden cell (a negative typeId) stands in every path's way like a tile,
// and is never paired, not even with another hidden cell.
// It holds a working copy of the board's types, so it is built once for a tick
// and told about every pair the tick removes. It never allocates.
#pragma once

#include <array>
#include <cstdint>

#include "solver/board.h"
#include "solver/empty_cell_masks.h"

namespace morvish {

class PairFinder {
public:
    explicit PairFinder(const Board& board);

    // False when no tile links to a later tile of its type.
    bool findPair(CellPos& first, CellPos& second) const;

    // Both cells are empty from now on.
    void removePair(CellPos first, CellPos second);

private:
    using Slot = std::uint8_t;  // 0-based flat index
    static constexpr Slot kNoSlot = 0xFF;

    bool partnerOf(Slot first, const std::array<std::uint32_t, kRows>& open, Slot& partner) const;
    void removeTile(Slot slot);
    void updateSameTypeNeighbour(Slot slot);
    void chainSameTypes();

    std::array<std::int32_t, kCellCount> typeIds_{};
    // The next and previous tile of the same type in flat-index order.
    std::array<Slot, kCellCount> nextOfType_{};
    std::array<Slot, kCellCount> previousOfType_{};
    // Per row, bit (column - 1): a tile whose right or lower neighbour has its type.
    std::array<std::uint32_t, kRows> sameTypeNeighbour_{};
    EmptyCellMasks empty_;
};

}  // namespace morvish
