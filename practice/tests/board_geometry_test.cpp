#include "twin_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace practice {
namespace {

// Every reader click, moved by (dx, dy) against the board, lands on its own cell; else the first miss.
std::optional<std::string> firstMissedClick(int dx, int dy) {
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const std::optional<CellPos> hit = cellAt(31 * column - 2 + dx, 34 * row + 163 + dy);
            if (!hit || *hit != CellPos{column, row}) {
                return "cell " + std::to_string(column) + "," + std::to_string(row) + " -> " +
                       (hit ? std::to_string(hit->column) + "," + std::to_string(hit->row) : std::string("none"));
            }
        }
    }
    return std::nullopt;
}

TEST(BoardGeometry, EveryReaderClickLandsOnTheFaceOfItsCell) {
    EXPECT_EQ(firstMissedClick(0, 0), std::nullopt);
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const CellPos cell{column, row};
            EXPECT_TRUE(faceRect(cell).contains(clickX(cell), clickY(cell))) << column << "," << row;
        }
    }
}

// How far the clicks may be off with every one still on its cell: row 1 is clicked 16 px below
// its face's top and row 11 only 6 px, column c 15 px right of its face's left edge.
TEST(BoardGeometry, ClicksStayOnTheirCellsForExactlyTheseShifts) {
    for (int dx = -40; dx <= 40; ++dx) {
        EXPECT_EQ(!firstMissedClick(dx, 0), dx >= -15 && dx <= 15) << "shift x " << dx;
    }
    for (int dy = -40; dy <= 40; ++dy) {
        EXPECT_EQ(!firstMissedClick(0, dy), dy >= -6 && dy <= 18) << "shift y " << dy;
    }
}

TEST(BoardGeometry, FacesTileTheBoardAndNothingOutsideThemIsACell) {
    EXPECT_EQ(faceRect({1, 1}), (PixelRect{14, 181, 45, 216}));
    EXPECT_EQ(faceRect({19, 11}), (PixelRect{14 + 18 * 31, 181 + 10 * 35, 14 + 19 * 31, 181 + 11 * 35}));
    EXPECT_EQ(cellAt(14, 181), (CellPos{1, 1}));
    EXPECT_EQ(cellAt(44, 215), (CellPos{1, 1}));
    EXPECT_EQ(cellAt(45, 216), (CellPos{2, 2}));
    EXPECT_EQ(cellAt(602, 565), (CellPos{19, 11}));
    EXPECT_FALSE(cellAt(13, 181));
    EXPECT_FALSE(cellAt(14, 180));
    EXPECT_FALSE(cellAt(603, 300));
    EXPECT_FALSE(cellAt(300, 566));
}

}  // namespace
}  // namespace practice
