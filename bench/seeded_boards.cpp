/*
 * Builds boards that come out the same for the same seed, turns boards into flat typeId lists and
 * back, and replays the literal burst to record its tick states. The burst benchmark uses
 * tickStarts to gather states and setTypeIds to restore a board before each timed iteration.
 */
#include "seeded_boards.h"

#include <memory>
#include <random>

#include "silent_platform.h"
#include "solver/burst.h"
#include "solver/literal_burst.h"

namespace morvish::bench {

namespace {

// mt19937's output is fixed by the standard; the distributions are not, so
// numbers are cut down by hand to keep the boards the same everywhere.
std::uint32_t below(std::mt19937& random, std::uint32_t bound) { return random() % bound; }

}  // namespace

practice::Grid gridOf(const Board& board) {
    practice::Grid grid;
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        grid.set({(index - 1) % kColumns + 1, (index - 1) / kColumns + 1}, board.cell(index).typeId);
    }
    return grid;
}

Board denseBoard(std::uint32_t seed, std::int32_t tiles) {
    std::mt19937 random(seed);
    // Seed 1 gives 21 kinds, seed 20 gives 40, and seed 21 wraps back to 20.
    const std::uint32_t kinds = 20 + seed % 21;
    std::vector<std::int32_t> cells;
    for (std::int32_t index = 1; index <= kCellCount; ++index) cells.push_back(index);
    // Fisher-Yates shuffle of the flat indices; the bound i + 1 lets a cell stay where it is.
    for (std::size_t i = cells.size() - 1; i > 0; --i) std::swap(cells[i], cells[below(random, i + 1)]);

    Board board;
    // Pairs fill the first shuffled cells; tiles 200 gives pairs 0 to 99, and an odd count rounds
    // down, so 5 gives 4 tiles.
    for (std::int32_t pair = 0; 2 * pair + 1 < tiles; ++pair) {
        const auto typeId = static_cast<std::int32_t>(1 + below(random, kinds));
        board.cell(cells[2 * pair]).typeId = typeId;
        board.cell(cells[2 * pair + 1]).typeId = typeId;
    }
    return board;
}

std::vector<std::int32_t> typeIdsOf(const Board& board) {
    std::vector<std::int32_t> typeIds;
    for (std::int32_t index = 1; index <= kCellCount; ++index) typeIds.push_back(board.cell(index).typeId);
    return typeIds;
}

void setTypeIds(Board& board, const std::vector<std::int32_t>& typeIds) {
    // typeIds needs at least kCellCount entries, in flat-index order as typeIdsOf writes them.
    for (std::int32_t index = 1; index <= kCellCount; ++index) board.cell(index).typeId = typeIds[index - 1];
}

std::vector<std::vector<std::int32_t>> tickStarts(const Board& board) {
    SilentPlatform platform;
    SolverState state;
    // Works on a copy, so the caller's board is left as it was.
    state.board = std::make_unique<Board>(board);
    armBurstTimer(platform, state);
    std::vector<std::vector<std::int32_t>> starts;
    // The snapshot comes before each tick, so the last entry is the start of the tick that stops
    // the timer.
    while (state.burstTimer.period != 0) {
        starts.push_back(typeIdsOf(*state.board));
        literal::onBurstTick(platform, state);
    }
    return starts;
}

}  // namespace morvish::bench
