#pragma once
// Where everything sits in the game's client area, in client coordinates (x right, y down), as
// the game it stands for draws it: an 800 x 600 picture with its own title strip, a dark-blue
// board panel, and 19 x 11 tile faces of 31 x 35 pixels that touch each other. Every tile has a
// 4-pixel bevel left of and below its face, which shows only where the neighbour is empty.
// The picture is the same in a frameless window and in a framed one: only the window around it
// differs.

#include "board_grid.h"

#include <optional>

namespace practice {

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;   // exclusive
    int bottom = 0;  // exclusive

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

inline bool operator==(const PixelRect& a, const PixelRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

PixelRect intersection(const PixelRect& a, const PixelRect& b);
PixelRect unionOf(const PixelRect& a, const PixelRect& b);  // the smallest rectangle holding both

constexpr int kClientWidth = 800;
constexpr int kClientHeight = 600;

// Tile faces: cell (c, r) spans x 14 + 31(c - 1) .. +30 and y 181 + 35(r - 1) .. +34.
constexpr int kFaceWidth = 31;
constexpr int kFaceHeight = 35;
constexpr int kFirstFaceLeft = 14;
constexpr int kFirstFaceTop = 181;
// The bevel: 4 pixels left of the face and 4 below it, each strip shifted down (left) by one
// pixel per pixel away from the face, so its ends are cut at 45 degrees.
constexpr int kBevel = 4;

// The uniform dark-blue panel behind the board, bevels of the outer tiles included, and the
// strip below the board where the tiles left and the countdown are written. Its ring (rows
// 179-180, 570-571 and 588-589, columns 9 and 603-604) always shows the panel's colour: no
// face, bevel, drawing or text reaches it, which is how a reader tells the board from a picture
// that merely has tiles in it.
constexpr PixelRect kPanel{9, 179, 605, 590};
// The strip inside the panel, under the lowest bevels, that holds the tiles left and the countdown.
constexpr PixelRect kPanelStrip{10, 572, 603, 588};

// The title strip the game draws itself, with its minimise and close boxes.
constexpr int kTitleStripHeight = 30;
constexpr PixelRect kTitleStrip{0, 0, kClientWidth, kTitleStripHeight};
constexpr PixelRect kMinimiseBox{kClientWidth - 66, 4, kClientWidth - 40, kTitleStripHeight - 4};
constexpr PixelRect kCloseBox{kClientWidth - 36, 4, kClientWidth - 10, kTitleStripHeight - 4};
// Where the window writes the title text over the strip.
constexpr PixelRect kTitleText{10, 0, kMinimiseBox.left - 8, kTitleStripHeight};

// Between the title strip and the panel: the notice (solved, stuck) and the hint line.
constexpr PixelRect kNoticeText{14, 96, 786, 124};
constexpr PixelRect kHintText{14, 136, 786, 164};

// In the panel's strip: "剩余方块：N" and the countdown bar.
constexpr PixelRect kTilesLeftText{14, 572, 250, 588};
constexpr PixelRect kCountdownTrack{300, 575, 598, 585};

// Where the combo text ("连击 n") is drawn, over the board's lower part.
constexpr PixelRect kComboArea{200, 440, 420, 500};

inline PixelRect faceRect(CellPos cell) {
    const int left = kFirstFaceLeft + (cell.column - 1) * kFaceWidth;
    const int top = kFirstFaceTop + (cell.row - 1) * kFaceHeight;
    return {left, top, left + kFaceWidth, top + kFaceHeight};
}

// Every pixel a tile at this cell draws: its face and both bevels.
inline PixelRect tileRect(CellPos cell) {
    const PixelRect face = faceRect(cell);
    return {face.left - kBevel, face.top, face.right, face.bottom + kBevel};
}

// What to repaint when the tile of a cell comes, goes or changes: its face and bevels, which
// overlap the faces of the left, lower and lower-left neighbours (repainted in the drawing
// order, so they stay whole).
inline PixelRect damageRect(CellPos cell) { return tileRect(cell); }

// The whole board of faces.
constexpr PixelRect kBoardFaces{kFirstFaceLeft, kFirstFaceTop, kFirstFaceLeft + kColumns * kFaceWidth,
                                kFirstFaceTop + kRows * kFaceHeight};

// The cell whose face holds the client point, or nothing outside the 19 x 11 faces.
inline std::optional<CellPos> cellAt(int x, int y) {
    if (!kBoardFaces.contains(x, y)) return std::nullopt;
    return CellPos{(x - kFirstFaceLeft) / kFaceWidth + 1, (y - kFirstFaceTop) / kFaceHeight + 1};
}

// Where a board reader clicks a cell: (31c - 2, 34r + 163), inside the face.
inline int clickX(CellPos cell) { return 31 * cell.column - 2; }
inline int clickY(CellPos cell) { return 34 * cell.row + 163; }

}  // namespace practice
