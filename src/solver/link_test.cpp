// canLink answers through the link rule over lines of the board, which asks
// each cell at most a few times. straightLink, oneCornerLink and twoCornerLink
// are the three tests as the rule states them, walks along rows and columns.
#include "solver/link_test.h"

#include <optional>

#include "solver/board_lines.h"
#include "solver/link_rule.h"

namespace morvish {

namespace {

enum class Line { Row, Column };

// What a walk along a row or column yields.
struct Walk {
    std::optional<std::int32_t> stopPoint;  // coordinate of the first occupied cell met, if any
    bool clear = false;                     // visited at least one cell, all of them empty
};

bool isEmpty(const Board& board, CellPos position) { return board.cell(position).typeId == 0; }

// Walks along one row (or column) from `start` toward `target`: the start cell
// is never examined, the target is, and the walk stops at the first occupied
// cell. A walk whose start equals its target visits nothing and is not clear.
Walk walk(const Board& board, Line line, std::int32_t lineNumber, std::int32_t start, std::int32_t target) {
    const std::int32_t step = start > target ? -1 : 1;
    bool visitedAny = false;
    for (std::int32_t at = start + step; step > 0 ? at <= target : at >= target; at += step) {
        visitedAny = true;
        const CellPos position = line == Line::Row ? CellPos{at, lineNumber} : CellPos{lineNumber, at};
        if (!isEmpty(board, position)) return {at, false};
    }
    return {std::nullopt, visitedAny};
}

}  // namespace

bool canLink(const Board& board, CellPos first, CellPos second) {
    // The burst only asks about two different tiles; anything else (an empty
    // end, one cell twice) gets the three tests' own answer.
    const bool twoTiles = board.cell(first).typeId != 0 && board.cell(second).typeId != 0 &&
                          flatIndex(first) != flatIndex(second);
    if (!twoTiles) {
        return straightLink(board, first, second) || oneCornerLink(board, first, second) ||
               twoCornerLink(board, first, second);
    }
    const BoardLines lines(board);
    return tilesLink(lines, first, runsOf(lines, first), second);
}

bool straightLink(const Board& board, CellPos first, CellPos second) {
    if (first.row == second.row) {
        const Walk alongRow = walk(board, Line::Row, first.row, first.column, second.column);
        if (alongRow.stopPoint == second.column) return true;
    }
    if (first.column == second.column) {
        const Walk alongColumn = walk(board, Line::Column, first.column, first.row, second.row);
        if (alongColumn.stopPoint == second.row) return true;
    }
    return false;
}

bool oneCornerLink(const Board& board, CellPos first, CellPos second) {
    // Corner A = (second.column, first.row), corner B = (first.column, second.row);
    // each corner is examined by both walks that end in it.
    const Walk s1 = walk(board, Line::Row, first.row, first.column, second.column);   // ends in A
    const Walk s2 = walk(board, Line::Row, second.row, second.column, first.column);  // ends in B
    const Walk s3 = walk(board, Line::Column, first.column, first.row, second.row);   // ends in B
    const Walk s4 = walk(board, Line::Column, second.column, second.row, first.row);  // ends in A
    return (s1.clear && s4.clear) || (s2.clear && s3.clear);
}

bool twoCornerLink(const Board& board, CellPos first, CellPos second) {
    struct Direction {
        std::int32_t columnStep;
        std::int32_t rowStep;
    };
    // Down, up, right, left: the order decides which turning point is found first.
    static constexpr Direction kDirections[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};

    for (const Direction& direction : kDirections) {
        CellPos turn{second.column + direction.columnStep, second.row + direction.rowStep};
        // The path never leaves the board, so neither does the turning point.
        while (turn.column >= 1 && turn.column <= board.columns() && turn.row >= 1 && turn.row <= board.rows()) {
            if (!isEmpty(board, turn)) break;
            if (oneCornerLink(board, first, turn)) return true;
            turn.column += direction.columnStep;
            turn.row += direction.rowStep;
        }
    }
    return false;
}

}  // namespace morvish
