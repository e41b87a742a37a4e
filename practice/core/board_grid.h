/*
 * Grid keeps one tile type per cell in a flat row-major array. Positions and the on-board check
 * use the same 1-based columns and rows.
 */
#pragma once
// The practice game's board: 19 columns by 11 rows, 1-based positions, 0 = empty cell.

#include <array>
#include <cstdint>

namespace practice {

constexpr int kColumns = 19;
constexpr int kRows = 11;
constexpr int kCellCount = kColumns * kRows;

struct CellPos {
    int column = 0;
    int row = 0;
};

inline bool operator==(CellPos a, CellPos b) { return a.column == b.column && a.row == b.row; }
inline bool operator!=(CellPos a, CellPos b) { return !(a == b); }

inline bool isOnBoard(CellPos p) {
    return p.column >= 1 && p.column <= kColumns && p.row >= 1 && p.row <= kRows;
}

class Grid {
public:
    int at(CellPos p) const { return cells_[index(p)]; }
    void set(CellPos p, int type) { cells_[index(p)] = type; }
    bool isEmpty(CellPos p) const { return at(p) == 0; }

    int tileCount() const {
        int count = 0;
        for (int type : cells_) count += type != 0 ? 1 : 0;
        return count;
    }

    // Two grids are equal when every cell holds the same type.
    bool operator==(const Grid& other) const { return cells_ == other.cells_; }
    bool operator!=(const Grid& other) const { return !(*this == other); }

private:
    // (1, 1) maps to 0, (2, 1) to 1, (1, 2) to 19 and (19, 11) to 208.
    static int index(CellPos p) { return (p.row - 1) * kColumns + (p.column - 1); }
    // Value-initialized, so a new Grid is all empty.
    std::array<int, kCellCount> cells_{};
};

}  // namespace practice
