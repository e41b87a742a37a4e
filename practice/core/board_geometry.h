#pragma once
// Where the cells sit in the window (window and client origins coincide: the window is frameless).
// Each cell is a 31 x 35 pitch box; its 26 x 30 picture fills the top-left part, the rest is a gap.

#include "board_grid.h"

#include <optional>

namespace practice {

constexpr int kTileWidth = 26;
constexpr int kTileHeight = 30;
constexpr int kPitchX = 31;
constexpr int kPitchY = 35;
constexpr int kBoardLeft = 14;
constexpr int kBoardTop = 185;
constexpr int kBoardRight = kBoardLeft + kColumns * kPitchX;  // exclusive
constexpr int kBoardBottom = kBoardTop + kRows * kPitchY;     // exclusive

struct PixelPoint {
    int x = 0;
    int y = 0;
};

// Top-left pixel of a cell's picture.
inline PixelPoint tileOrigin(CellPos p) {
    return {(p.column - 1) * kPitchX + kBoardLeft, (p.row - 1) * kPitchY + kBoardTop};
}

// The cell whose pitch box holds the point, or nothing outside the 19 x 11 boxes.
inline std::optional<CellPos> cellAt(int x, int y) {
    if (x < kBoardLeft || y < kBoardTop || x >= kBoardRight || y >= kBoardBottom) return std::nullopt;
    return CellPos{(x - kBoardLeft) / kPitchX + 1, (y - kBoardTop) / kPitchY + 1};
}

}  // namespace practice
