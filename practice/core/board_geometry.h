#pragma once
// Where the cells sit, measured from the window's outer corner (where a board reader's capture and
// samples start). Each cell is a 31 x 35 pitch box; its 26 x 30 picture fills the top-left part,
// the rest is a gap. Clicks arrive in client coordinates: the client origin's offset from the
// window corner (the frame and caption) is added before looking up the cell.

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

// The client origin measured from the window's outer corner: (0, 0) for a frameless window,
// (3, 22) for a captioned fixed-frame window under the default metrics.
struct FrameOffset {
    int x = 0;
    int y = 0;
};

// Top-left pixel of a cell's picture, from the window corner.
inline PixelPoint tileOrigin(CellPos p) {
    return {(p.column - 1) * kPitchX + kBoardLeft, (p.row - 1) * kPitchY + kBoardTop};
}

// The cell whose pitch box holds the point (from the window corner), or nothing outside the 19 x 11 boxes.
inline std::optional<CellPos> cellAt(int x, int y) {
    if (x < kBoardLeft || y < kBoardTop || x >= kBoardRight || y >= kBoardBottom) return std::nullopt;
    return CellPos{(x - kBoardLeft) / kPitchX + 1, (y - kBoardTop) / kPitchY + 1};
}

// The cell a click at client point (x, y) hits.
inline std::optional<CellPos> cellAtClientPoint(int x, int y, FrameOffset frame) {
    return cellAt(x + frame.x, y + frame.y);
}

}  // namespace practice
