#include "board_geometry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace practice {
namespace {

// Where a board reader clicks cell (c, r), in client coordinates.
PixelPoint readerClick(CellPos cell) { return {31 * cell.column - 2, 34 * cell.row + 163}; }

// Every reader click lands on its own cell when the client origin sits at `frame`; else the first miss.
std::optional<std::string> firstMiss(FrameOffset frame) {
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const PixelPoint click = readerClick({column, row});
            const std::optional<CellPos> hit = cellAtClientPoint(click.x, click.y, frame);
            if (!hit || hit->column != column || hit->row != row) {
                return "cell " + std::to_string(column) + "," + std::to_string(row) + " -> " +
                       (hit ? std::to_string(hit->column) + "," + std::to_string(hit->row) : std::string("none"));
            }
        }
    }
    return std::nullopt;
}

TEST(BoardGeometry, ReaderClicksHitTheirCellsInAFixedFrameWindow) {
    EXPECT_EQ(firstMiss({3, 22}), std::nullopt);
}

TEST(BoardGeometry, ReaderClicksHitTheirCellsInAFramelessWindow) {
    EXPECT_EQ(firstMiss({0, 0}), std::nullopt);
}

TEST(BoardGeometry, ToleratedFrameOffsetsAreExactlyTheDocumentedRange) {
    for (int x = -40; x <= 40; ++x) {
        const bool inside = x >= -15 && x <= 15;
        EXPECT_EQ(!firstMiss({x, 0}), inside) << "left offset " << x;
    }
    for (int y = -40; y <= 40; ++y) {
        const bool inside = y >= -2 && y <= 22;
        EXPECT_EQ(!firstMiss({0, y}), inside) << "top offset " << y;
    }
}

// A sizing frame puts the client origin at (4, 23): the first row's clicks then fall into row 2.
TEST(BoardGeometry, ASizingFrameSendsRowOneClicksIntoRowTwo) {
    const PixelPoint click = readerClick({5, 1});
    const std::optional<CellPos> hit = cellAtClientPoint(click.x, click.y, {4, 23});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->column, 5);
    EXPECT_EQ(hit->row, 2);
}

// The pictures sit where a reader samples them from the window corner, whatever the frame.
TEST(BoardGeometry, PicturesStartAtTheSampleCorners) {
    EXPECT_EQ(tileOrigin({1, 1}).x, 14);
    EXPECT_EQ(tileOrigin({1, 1}).y, 185);
    EXPECT_EQ(tileOrigin({19, 11}).x, 18 * 31 + 14);
    EXPECT_EQ(tileOrigin({19, 11}).y, 10 * 35 + 185);
    EXPECT_FALSE(cellAt(kBoardLeft - 1, kBoardTop));
    EXPECT_FALSE(cellAt(kBoardRight, kBoardTop));
    EXPECT_FALSE(cellAt(kBoardLeft, kBoardBottom));
}

}  // namespace
}  // namespace practice
