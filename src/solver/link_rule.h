// The link rule as a question about empty lines, for any view of the board that
// can answer four things about a row or a column: is a cell empty, is every
// cell strictly between two others empty, and which cells a tile reaches in a
// straight line through empty cells (its runs). Two tiles link when
//   - they share a line with only empty cells between them (no turn), or
//   - a corner cell shares a line with each of them and the three stretches are
//     empty (one turn), or
//   - a run cell of each of them shares a line with the other's run cell, with
//     only empty cells between the two (two turns).
// For two different occupied cells this is exactly what the three literal
// tests decide together; the equivalence tests hold the two side by side.
#pragma once

#include <cstdint>

#include "solver/board.h"

namespace morvish {

// Bit (column - 1) of `row`, bit (row - 1) of `column`: the empty cells a tile
// reaches along its row and along its column, the tile itself not included.
struct TileRuns {
    std::uint32_t row = 0;
    std::uint32_t column = 0;
};

template <typename Lines>
TileRuns runsOf(const Lines& lines, CellPos tile) {
    return {lines.rowRun(tile.row, tile.column), lines.columnRun(tile.column, tile.row)};
}

inline std::int32_t lowestBit(std::uint32_t bits) { return __builtin_ctz(bits); }

// Both cells occupied and different; `firstRuns` = runsOf(lines, first).
template <typename Lines>
bool tilesLink(const Lines& lines, CellPos first, const TileRuns& firstRuns, CellPos second) {
    const bool sameRow = first.row == second.row;
    const bool sameColumn = first.column == second.column;
    if (sameRow && lines.rowClear(first.row, first.column, second.column)) return true;
    if (sameColumn && lines.columnClear(first.column, first.row, second.row)) return true;
    if (!sameRow && !sameColumn) {
        // Corner on the first tile's row, then down or up the second tile's column.
        if (lines.empty(second.column, first.row) && lines.rowClear(first.row, first.column, second.column) &&
            lines.columnClear(second.column, first.row, second.row)) {
            return true;
        }
        // Corner on the first tile's column, then along the second tile's row.
        if (lines.empty(first.column, second.row) && lines.columnClear(first.column, first.row, second.row) &&
            lines.rowClear(second.row, first.column, second.column)) {
            return true;
        }
    }
    // A middle stretch along a row that both column runs reach is needed only
    // when the columns differ (in one column, overlapping runs mean a straight
    // line); likewise a middle stretch down a column only when the rows differ.
    const std::uint32_t sharedRows = sameColumn ? 0 : firstRuns.column & lines.columnRun(second.column, second.row);
    for (std::uint32_t rows = sharedRows; rows != 0; rows &= rows - 1) {
        if (lines.rowClear(lowestBit(rows) + 1, first.column, second.column)) return true;
    }
    const std::uint32_t sharedColumns = sameRow ? 0 : firstRuns.row & lines.rowRun(second.row, second.column);
    for (std::uint32_t columns = sharedColumns; columns != 0; columns &= columns - 1) {
        if (lines.columnClear(lowestBit(columns) + 1, first.row, second.row)) return true;
    }
    return false;
}

}  // namespace morvish
