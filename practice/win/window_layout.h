#pragma once
// Where things go in the game window besides the tiles, in client coordinates like the tiles.
// Nothing here may overlap a tile's 26 x 30 picture: the caption strip and status stay above the
// board, the selection frame in the gaps. The caption strip and its close box are drawn only by
// the frameless window; a framed one has the system's caption above its client area.

#include "board_geometry.h"

#include <windows.h>

namespace practice {

constexpr int kCaptionHeight = 30;
constexpr int kStatusHeight = 136;
constexpr int kStatusGap = 9;    // between the status and the first row of pictures
constexpr int kFrameWidth = 3;   // selection frame; the gaps between pictures are 5 pixels

inline RECT captionRect(int clientWidth) { return {0, 0, clientWidth, kCaptionHeight}; }

inline RECT closeBoxRect(int clientWidth) { return {clientWidth - 34, 3, clientWidth - 6, kCaptionHeight - 3}; }

// Frameless: 40 to 176, below the caption strip; framed: 18 to 154.
inline RECT statusRect(int clientWidth, BoardPlacement board) {
    const int bottom = board.top - kStatusGap;
    return {0, bottom - kStatusHeight, clientWidth, bottom};
}

inline RECT tileRect(CellPos cell, BoardPlacement board) {
    const PixelPoint origin = tileOrigin(cell, board);
    return {origin.x, origin.y, origin.x + kTileWidth, origin.y + kTileHeight};
}

// The tile with its selection frame around it.
inline RECT framedTileRect(CellPos cell, BoardPlacement board) {
    RECT r = tileRect(cell, board);
    InflateRect(&r, kFrameWidth, kFrameWidth);
    return r;
}

inline bool contains(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace practice
