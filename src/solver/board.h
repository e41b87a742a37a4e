// The program's picture of the game's playing field: 19 columns by 11 rows of
// cells, each with a tile type and the sample image that type came from.
#pragma once

#include <cassert>
#include <cstdint>
#include <optional>
#include <vector>

namespace morvish {

// The serialized (BMP file) sample of one cell.
using TileImage = std::vector<std::uint8_t>;

// A board position, 1-based: column 1 is the leftmost, row 1 the top.
struct CellPos {
    std::int32_t column;
    std::int32_t row;
};

// A cell whose sample is plain but not the empty background: something lies
// over the board there (a window, a dialog) and may hide a tile. It is never
// clicked and no path runs through it.
inline constexpr std::int32_t kHiddenCell = -1;

struct Cell {
    std::int32_t typeId = 0;           // 0 = empty; a positive number = the tile's picture type; negative = hidden
    std::optional<TileImage> image;    // none until the first read
};

inline constexpr std::int32_t kColumns = 19;
inline constexpr std::int32_t kRows = 11;
inline constexpr std::int32_t kCellCount = kColumns * kRows;  // 209

// Row-major and 1-based: (1, 1) is 1, (19, 1) is 19, (1, 2) is 20, (19, 11) is 209.
constexpr std::int32_t flatIndex(std::int32_t column, std::int32_t row) { return (row - 1) * kColumns + column; }
constexpr std::int32_t flatIndex(CellPos position) { return flatIndex(position.column, position.row); }

class Board {
public:
    Board() : cells_(static_cast<std::size_t>(kCellCount)) {}

    // Whole-board walks take their bounds from here: rows outside, columns inside.
    std::int32_t columns() const { return kColumns; }
    std::int32_t rows() const { return kRows; }

    Cell& cell(std::int32_t index) { return cells_[slot(index)]; }
    const Cell& cell(std::int32_t index) const { return cells_[slot(index)]; }
    Cell& cell(CellPos position) { return cell(flatIndex(position)); }
    const Cell& cell(CellPos position) const { return cell(flatIndex(position)); }

private:
    // Every index is derived from a position inside the shape, so a bad one is a programming error.
    static std::size_t slot(std::int32_t index) {
        assert(index >= 1 && index <= kCellCount);
        return static_cast<std::size_t>(index - 1);
    }

    std::vector<Cell> cells_;
};

}  // namespace morvish
