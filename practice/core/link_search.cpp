#include "link_search.h"

#include <array>

namespace practice {
namespace {

constexpr std::array<CellPos, 4> kSteps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

CellPos stepped(CellPos p, CellPos step) { return {p.column + step.column, p.row + step.row}; }

int flat(CellPos p) { return (p.row - 1) * kColumns + (p.column - 1); }

// Breadth-first search by number of segments: layer k holds the empty cells first reached
// with k straight segments from a. Walks go on past cells reached earlier, because a cell
// met again in another direction can still lead somewhere new. `firstReached(p, from)` hears
// of every empty cell when first reached, from the start of its segment; `met(from)` of the
// segment start whose walk meets b.
template <typename FirstReached, typename Met>
bool searchLink(const Grid& grid, CellPos a, CellPos b, FirstReached firstReached, Met met) {
    std::array<bool, kCellCount> reached{};
    std::vector<CellPos> layer{a};
    reached[flat(a)] = true;

    for (int segments = 1; segments <= kMaxSegments; ++segments) {
        std::vector<CellPos> next;
        for (CellPos from : layer) {
            for (CellPos step : kSteps) {
                for (CellPos p = stepped(from, step); isOnBoard(p); p = stepped(p, step)) {
                    if (p == b) {
                        met(from);
                        return true;
                    }
                    if (!grid.isEmpty(p)) break;
                    if (!reached[flat(p)]) {
                        reached[flat(p)] = true;
                        firstReached(p, from);
                        next.push_back(p);
                    }
                }
            }
        }
        layer.swap(next);
    }
    return false;
}

// The cells after `from` up to and without `to`, on one line.
void appendStretch(std::vector<CellPos>& cells, CellPos from, CellPos to) {
    const CellPos step{(to.column > from.column) - (to.column < from.column), (to.row > from.row) - (to.row < from.row)};
    for (CellPos p = stepped(from, step); p != to; p = stepped(p, step)) cells.push_back(p);
}

}  // namespace

bool canConnect(const Grid& grid, CellPos a, CellPos b) {
    return searchLink(grid, a, b, [](CellPos, CellPos) {}, [](CellPos) {});
}

// Every reached cell remembers where its segment started; from b back to a, those starts are
// the turns, and the stretches between them the path.
std::optional<std::vector<CellPos>> findLinkPath(const Grid& grid, CellPos a, CellPos b) {
    std::array<CellPos, kCellCount> segmentStart{};
    CellPos lastStart;
    const bool linked = searchLink(
        grid, a, b, [&segmentStart](CellPos p, CellPos from) { segmentStart[flat(p)] = from; },
        [&lastStart](CellPos from) { lastStart = from; });
    if (!linked) return std::nullopt;

    std::vector<CellPos> turns{b};
    for (CellPos turn = lastStart; turn != a; turn = segmentStart[flat(turn)]) turns.push_back(turn);
    turns.push_back(a);

    std::vector<CellPos> path;
    for (auto turn = turns.rbegin(); turn + 1 != turns.rend(); ++turn) {
        if (*turn != a) path.push_back(*turn);
        appendStretch(path, *turn, *(turn + 1));
    }
    return path;
}

}  // namespace practice
