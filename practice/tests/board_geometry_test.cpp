#include "board_geometry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace practice {
namespace {

// Where a board reader clicks cell (c, r), in client coordinates.
PixelPoint readerClick(CellPos cell) { return {31 * cell.column - 2, 34 * cell.row + 163}; }

// Where a window's client area starts, seen from its outer corner.
struct ClientOrigin {
    int x = 0;
    int y = 0;
};

// Where a board reader samples cell (c, r), from the window's outer corner: a window without a
// frame at (14, 185) and the pitch; any other at client (11, 163) and the pitch.
PixelPoint readerSample(CellPos cell, ClientOrigin origin) {
    const bool frameless = origin.x == 0 && origin.y == 0;
    const int left = frameless ? 14 : origin.x + 11;
    const int top = frameless ? 185 : origin.y + 163;
    return {left + (cell.column - 1) * 31, top + (cell.row - 1) * 35};
}

// Every reader click lands on its own cell with the board at `board`; else the first miss.
std::optional<std::string> firstMissedClick(BoardPlacement board) {
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const PixelPoint click = readerClick({column, row});
            const std::optional<CellPos> hit = cellAt(click.x, click.y, board);
            if (!hit || hit->column != column || hit->row != row) {
                return "cell " + std::to_string(column) + "," + std::to_string(row) + " -> " +
                       (hit ? std::to_string(hit->column) + "," + std::to_string(hit->row) : std::string("none"));
            }
        }
    }
    return std::nullopt;
}

// Every picture sits where the reader samples it; else the first cell that does not.
std::optional<std::string> firstMisplacedPicture(BoardPlacement board, ClientOrigin origin) {
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const PixelPoint picture = tileOrigin({column, row}, board);
            const PixelPoint seen{origin.x + picture.x, origin.y + picture.y};
            const PixelPoint sample = readerSample({column, row}, origin);
            if (seen.x != sample.x || seen.y != sample.y) {
                return "cell " + std::to_string(column) + "," + std::to_string(row) + " picture at " +
                       std::to_string(seen.x) + "," + std::to_string(seen.y) + ", sampled at " +
                       std::to_string(sample.x) + "," + std::to_string(sample.y);
            }
        }
    }
    return std::nullopt;
}

struct FrameCase {
    const char* name;
    WindowKind kind;
    ClientOrigin origin;
};

// The frames players' systems give an old program's window, and the frameless popup.
const FrameCase kFrames[] = {
    {"frameless popup", WindowKind::Frameless, {0, 0}},
    {"classic fixed frame", WindowKind::Framed, {3, 22}},
    {"short caption", WindowKind::Framed, {3, 19}},
    {"Windows 8-11 fixed frame (caption 22 px)", WindowKind::Framed, {3, 26}},
    {"caption 26 px", WindowKind::Framed, {3, 30}},
    {"classic sizing frame", WindowKind::Framed, {4, 23}},
    {"Windows 7 Aero sizing frame", WindowKind::Framed, {8, 30}},
    {"Windows 8-11 sizing frame", WindowKind::Framed, {8, 31}},
};

TEST(BoardGeometry, OnEveryFrameThePicturesSitWhereTheReaderSamplesAndItsClicksHitTheirCells) {
    for (const FrameCase& frame : kFrames) {
        const BoardPlacement board = placementFor(frame.kind);
        EXPECT_EQ(firstMisplacedPicture(board, frame.origin), std::nullopt) << frame.name;
        EXPECT_EQ(firstMissedClick(board), std::nullopt) << frame.name;
    }
}

// How far the board may sit from its framed place with every click still on its cell. Row 1 is
// clicked on the last pixel row of its pitch box, so the board must not start even a pixel higher.
TEST(BoardGeometry, ClickedCellsTolerateExactlyTheDocumentedShiftOfTheBoard) {
    for (int dx = -40; dx <= 40; ++dx) {
        const bool inside = dx >= -12 && dx <= 18;
        EXPECT_EQ(!firstMissedClick({kFramedPlacement.left + dx, kFramedPlacement.top}), inside) << "shift x " << dx;
    }
    for (int dy = -40; dy <= 40; ++dy) {
        const bool inside = dy >= 0 && dy <= 24;
        EXPECT_EQ(!firstMissedClick({kFramedPlacement.left, kFramedPlacement.top + dy}), inside) << "shift y " << dy;
    }
}

TEST(BoardGeometry, PicturesStartAtTheirPlacementAndNothingOutsideTheBoxesIsACell) {
    const BoardPlacement board = kFramedPlacement;
    EXPECT_EQ(tileOrigin({1, 1}, board).x, 11);
    EXPECT_EQ(tileOrigin({1, 1}, board).y, 163);
    EXPECT_EQ(tileOrigin({19, 11}, board).x, 18 * 31 + 11);
    EXPECT_EQ(tileOrigin({19, 11}, board).y, 10 * 35 + 163);
    EXPECT_FALSE(cellAt(board.left - 1, board.top, board));
    EXPECT_FALSE(cellAt(board.left, board.top - 1, board));
    EXPECT_FALSE(cellAt(boardRight(board), board.top, board));
    EXPECT_FALSE(cellAt(board.left, boardBottom(board), board));
    ASSERT_TRUE(cellAt(boardRight(board) - 1, boardBottom(board) - 1, board));
    EXPECT_EQ(*cellAt(boardRight(board) - 1, boardBottom(board) - 1, board), (CellPos{19, 11}));
}

}  // namespace
}  // namespace practice
