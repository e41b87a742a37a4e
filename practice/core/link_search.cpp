#include "link_search.h"

#include <array>
#include <vector>

namespace practice {
namespace {

constexpr std::array<CellPos, 4> kSteps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

CellPos stepped(CellPos p, CellPos step) { return {p.column + step.column, p.row + step.row}; }

int flat(CellPos p) { return (p.row - 1) * kColumns + (p.column - 1); }

}  // namespace

// Breadth-first search by number of segments: layer k holds the empty cells first reached
// with k straight segments from a. Walks go on past cells reached earlier, because a cell
// met again in another direction can still lead somewhere new.
bool canConnect(const Grid& grid, CellPos a, CellPos b) {
    std::array<bool, kCellCount> reached{};
    std::vector<CellPos> layer{a};
    reached[flat(a)] = true;

    for (int segments = 1; segments <= kMaxSegments; ++segments) {
        std::vector<CellPos> next;
        for (CellPos from : layer) {
            for (CellPos step : kSteps) {
                for (CellPos p = stepped(from, step); isOnBoard(p); p = stepped(p, step)) {
                    if (p == b) return true;
                    if (!grid.isEmpty(p)) break;
                    if (!reached[flat(p)]) {
                        reached[flat(p)] = true;
                        next.push_back(p);
                    }
                }
            }
        }
        layer.swap(next);
    }
    return false;
}

}  // namespace practice
