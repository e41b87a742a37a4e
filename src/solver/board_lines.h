// The link rule's view of a Board read cell by cell: cheap when the tiles are
// shut in, since every walk stops at the first occupied cell.
#pragma once

#include <cstdint>

#include "solver/board.h"

namespace morvish {

class BoardLines {
public:
    explicit BoardLines(const Board& board) : board_(board) {}

    bool empty(std::int32_t column, std::int32_t row) const {
        return board_.cell(flatIndex(column, row)).typeId == 0;
    }

    std::uint32_t rowRun(std::int32_t row, std::int32_t column) const {
        std::uint32_t run = 0;
        for (std::int32_t at = column + 1; at <= kColumns && empty(at, row); ++at) run |= bit(at);
        for (std::int32_t at = column - 1; at >= 1 && empty(at, row); --at) run |= bit(at);
        return run;
    }

    std::uint32_t columnRun(std::int32_t column, std::int32_t row) const {
        std::uint32_t run = 0;
        for (std::int32_t at = row + 1; at <= kRows && empty(column, at); ++at) run |= bit(at);
        for (std::int32_t at = row - 1; at >= 1 && empty(column, at); --at) run |= bit(at);
        return run;
    }

    // Every cell strictly between columns a and b of the row is empty.
    bool rowClear(std::int32_t row, std::int32_t a, std::int32_t b) const {
        const std::int32_t to = a < b ? b : a;
        for (std::int32_t at = (a < b ? a : b) + 1; at < to; ++at) {
            if (!empty(at, row)) return false;
        }
        return true;
    }

    bool columnClear(std::int32_t column, std::int32_t a, std::int32_t b) const {
        const std::int32_t to = a < b ? b : a;
        for (std::int32_t at = (a < b ? a : b) + 1; at < to; ++at) {
            if (!empty(column, at)) return false;
        }
        return true;
    }

private:
    static std::uint32_t bit(std::int32_t oneBased) { return 1u << (oneBased - 1); }

    const Board& board_;
};

}  // namespace morvish
