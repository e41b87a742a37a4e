// The plain procedures of the link test, written step by step as the rule is
// stated. Keep them this way: they are the reference the faster canLink is
// checked and measured against.
#include "solver/literal_link_test.h"

#include <optional>

namespace morvish::literal {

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
    if (straightLink(board, first, second)) return true;
    if (oneCornerLink(board, first, second)) return true;
    return twoCornerLink(board, first, second);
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
    const Walk s1 = walk(board, Line::Row, first.row, first.column, second.column);       // ends in A
    const Walk s2 = walk(board, Line::Row, second.row, second.column, first.column);      // ends in B
    const Walk s3 = walk(board, Line::Column, first.column, first.row, second.row);       // ends in B
    const Walk s4 = walk(board, Line::Column, second.column, second.row, first.row);      // ends in A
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

}  // namespace morvish::literal
