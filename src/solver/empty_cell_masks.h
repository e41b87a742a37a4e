// The link rule's view of a board as bit masks of its empty cells, one per row
// and one per column, so that every question about a line is a few bit
// operations. A pass keeps it up to date as it empties cells.
#pragma once

#include <array>
#include <cstdint>

#include "solver/board.h"

namespace morvish {

class EmptyCellMasks {
public:
    explicit EmptyCellMasks(const Board& board);

    bool empty(std::int32_t column, std::int32_t row) const { return (rows_[slot(row)] >> (column - 1) & 1u) != 0; }

    void setEmpty(CellPos position) {
        rows_[slot(position.row)] |= 1u << (position.column - 1);
        columns_[slot(position.column)] |= 1u << (position.row - 1);
    }

    // Bit (column - 1) set when the cell is empty.
    std::uint32_t row(std::int32_t row) const { return rows_[slot(row)]; }

    std::uint32_t rowRun(std::int32_t row, std::int32_t column) const {
        return runThrough(rows_[slot(row)], column - 1, kColumns);
    }
    std::uint32_t columnRun(std::int32_t column, std::int32_t row) const {
        return runThrough(columns_[slot(column)], row - 1, kRows);
    }

    // Every cell strictly between columns a and b of the row is empty.
    bool rowClear(std::int32_t row, std::int32_t a, std::int32_t b) const {
        const std::uint32_t between = bitsBetween(a - 1, b - 1);
        return (rows_[slot(row)] & between) == between;
    }
    bool columnClear(std::int32_t column, std::int32_t a, std::int32_t b) const {
        const std::uint32_t between = bitsBetween(a - 1, b - 1);
        return (columns_[slot(column)] & between) == between;
    }

private:
    static std::size_t slot(std::int32_t oneBased) { return static_cast<std::size_t>(oneBased - 1); }

    // Bits strictly between bit a and bit b.
    static std::uint32_t bitsBetween(std::int32_t a, std::int32_t b) {
        const std::int32_t low = a < b ? a : b;
        const std::int32_t high = a < b ? b : a;
        return ((1u << high) - 1u) & ~((2u << low) - 1u);
    }

    // The empty bits reached from bit `at` in both directions, `at` excluded;
    // bits from `width` up count as occupied (the board's edge).
    static std::uint32_t runThrough(std::uint32_t emptyBits, std::int32_t at, std::int32_t width) {
        const std::uint32_t blocked = ~emptyBits | ~((1u << width) - 1u);
        const std::uint32_t belowAt = (1u << at) - 1u;
        const std::uint32_t upward = ((1u << __builtin_ctz(blocked >> (at + 1))) - 1u) << (at + 1);
        const std::uint32_t blockedBelow = blocked & belowAt;
        const std::uint32_t downward =
            blockedBelow == 0 ? belowAt : belowAt & ~((2u << (31 - __builtin_clz(blockedBelow))) - 1u);
        return upward | downward;
    }

    std::array<std::uint32_t, kRows> rows_{};
    std::array<std::uint32_t, kColumns> columns_{};
};

}  // namespace morvish
