#pragma once
// Where the cells sit in the client area. Each cell is a 31 x 35 pitch box; its 26 x 30 picture
// fills the top-left part, the rest is a gap. A framed window draws the board at fixed client
// coordinates, as a game does: its place on the screen then moves with the frame and caption
// the system gives the window, never the other way round. A frameless window's client area is
// the whole window, and its board starts where a reader samples a window without a frame.

#include "board_grid.h"

#include <optional>

namespace practice {

constexpr int kTileWidth = 26;
constexpr int kTileHeight = 30;
constexpr int kPitchX = 31;
constexpr int kPitchY = 35;

enum class WindowKind { Framed, Frameless };

struct PixelPoint {
    int x = 0;
    int y = 0;
};

// The client point of cell (1, 1)'s picture.
struct BoardPlacement {
    int left = 0;
    int top = 0;
};

constexpr BoardPlacement kFramedPlacement{11, 163};
constexpr BoardPlacement kFramelessPlacement{14, 185};

inline BoardPlacement placementFor(WindowKind kind) {
    return kind == WindowKind::Framed ? kFramedPlacement : kFramelessPlacement;
}

inline int boardRight(BoardPlacement board) { return board.left + kColumns * kPitchX; }  // exclusive
inline int boardBottom(BoardPlacement board) { return board.top + kRows * kPitchY; }    // exclusive

// Top-left client pixel of a cell's picture.
inline PixelPoint tileOrigin(CellPos p, BoardPlacement board) {
    return {(p.column - 1) * kPitchX + board.left, (p.row - 1) * kPitchY + board.top};
}

// The cell whose pitch box holds the client point, or nothing outside the 19 x 11 boxes.
inline std::optional<CellPos> cellAt(int x, int y, BoardPlacement board) {
    if (x < board.left || y < board.top || x >= boardRight(board) || y >= boardBottom(board)) return std::nullopt;
    return CellPos{(x - board.left) / kPitchX + 1, (y - board.top) / kPitchY + 1};
}

}  // namespace practice
