#pragma once
// Where things go in the game window besides the tiles, measured from the window's outer corner
// like the tiles. Nothing here may overlap a tile's 26 x 30 picture: the caption strip and status
// stay above the board, the selection frame in the gaps. The caption strip and its close box are
// drawn only by the frameless window; a framed one has the system's caption there.

#include "board_geometry.h"

#include <windows.h>

namespace practice {

constexpr int kCaptionHeight = 30;
constexpr int kStatusTop = 40;
constexpr int kStatusBottom = 176;  // well clear of the first row of pictures at y = 185
constexpr int kFrameWidth = 3;      // selection frame; the gaps between pictures are 5 pixels

inline RECT captionRect(int windowWidth) { return {0, 0, windowWidth, kCaptionHeight}; }

inline RECT closeBoxRect(int windowWidth) { return {windowWidth - 34, 3, windowWidth - 6, kCaptionHeight - 3}; }

inline RECT statusRect(int windowWidth) { return {0, kStatusTop, windowWidth, kStatusBottom}; }

inline RECT tileRect(CellPos cell) {
    const PixelPoint origin = tileOrigin(cell);
    return {origin.x, origin.y, origin.x + kTileWidth, origin.y + kTileHeight};
}

// The tile with its selection frame around it.
inline RECT framedTileRect(CellPos cell) {
    RECT r = tileRect(cell);
    InflateRect(&r, kFrameWidth, kFrameWidth);
    return r;
}

// Window-corner rectangles to client coordinates and back.
inline RECT toClient(RECT r, FrameOffset frame) {
    OffsetRect(&r, -frame.x, -frame.y);
    return r;
}

inline RECT toWindow(RECT r, FrameOffset frame) {
    OffsetRect(&r, frame.x, frame.y);
    return r;
}

inline bool contains(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace practice
