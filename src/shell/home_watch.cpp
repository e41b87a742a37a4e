#include "shell/home_watch.h"

#include "gamewin/window_finder.h"
#include "reader/tile_reader.h"
#include "shell/game_search.h"
#include "shell/home_answer.h"
#include "shell/home_recorder.h"
#include "solver/board_judgements.h"
#include "solver/burst.h"

namespace morvish {

namespace {

std::size_t slot(std::int32_t index) { return static_cast<std::size_t>(index - 1); }

// `kept` takes the cell's sample (empty for none), reusing its storage.
void keepSample(const std::optional<TileImage>& image, TileImage& kept) {
    if (image) {
        kept.assign(image->begin(), image->end());
    } else {
        kept.clear();
    }
}

// The 209 samples of the board's last read, in flat-index order, into `out`
// (whose storage is reused from read to read).
void copySamples(const Board& board, std::vector<TileImage>& out) {
    out.resize(kCellCount);
    for (std::int32_t index = 1; index <= kCellCount; ++index) keepSample(board.cell(index).image, out[slot(index)]);
}

bool sameSample(const Board& board, std::int32_t index, const std::vector<TileImage>& samples) {
    const std::optional<TileImage>& image = board.cell(index).image;
    const TileImage& other = samples[slot(index)];
    return image ? *image == other : other.empty();
}

// Whether the cell's sample is not the one the last burst read; false without a burst's read.
bool changedSinceBurst(const Board& board, const HomeWatch& watch, std::int32_t index) {
    return watch.burstStart.size() == static_cast<std::size_t>(kCellCount) &&
           !sameSample(board, index, watch.burstStart);
}

// Whether the board's samples equal the last read's; then the watch keeps
// them, counts for each cell the reads in a row that showed its sample, and
// notes whether that sample is another than the burst read. Only the samples
// that differ are copied and judged again: a settled picture costs one
// comparison a cell, no copy.
bool keepSamples(const Board& board, HomeWatch& watch) {
    if (watch.previous.size() != static_cast<std::size_t>(kCellCount)) {
        copySamples(board, watch.previous);
        watch.heldReads.fill(1);
        for (std::int32_t index = 1; index <= kCellCount; ++index) {
            watch.changed[slot(index)] = changedSinceBurst(board, watch, index);
        }
        return false;
    }
    bool same = true;
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        if (sameSample(board, index, watch.previous)) {
            watch.heldReads[slot(index)] += 1;
            continue;
        }
        same = false;
        watch.heldReads[slot(index)] = 1;
        keepSample(board.cell(index).image, watch.previous[slot(index)]);
        watch.changed[slot(index)] = changedSinceBurst(board, watch, index);
    }
    return same;
}

// A cell once read empty stays empty for this Home: what the game draws over
// it (a lightning, a puff, a combo text) is no tile, and no path stops there.
void readEmptiedCellsAsEmpty(Board& board, HomeWatch& watch) {
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        Cell& cell = board.cell(index);
        if (cell.typeId == 0) {
            watch.emptied[slot(index)] = true;
        } else if (watch.emptied[slot(index)]) {
            cell.typeId = 0;
        }
    }
}

// Whether every cell can be played as read: no clicked cell stale (still
// showing what the burst read: the game has not shown that click yet), and
// every cell whose picture changed after the burst read it either empty or
// held still longer than a drawing does. Notes on the way whether the game
// has shown a click.
bool cellsTrusted(const Board& board, HomeWatch& watch) {
    bool trusted = true;
    for (std::int32_t index : watch.clickedCells) {
        if (board.cell(index).typeId != 0 && !watch.changed[slot(index)]) {
            trusted = false;
        } else {
            watch.clicksTaken = true;
        }
    }
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        if (board.cell(index).typeId == 0 || !watch.changed[slot(index)]) continue;
        if (watch.heldReads[slot(index)] < kHeldReadsToTrust) trusted = false;
    }
    return trusted;
}

void killWatchTimer(ProcessState& state) {
    if (!state.watch.watching) return;
    state.watch.watching = false;
    state.platform.killTimer(state.solver.burstTimer.window, kWatchTimerId);
}

// The Home ends with `text` on the label; the instruction when the board is clear.
void endHome(ProcessState& state, const std::u16string& text, WatchEnd why) {
    killWatchTimer(state);
    recordWatchEnd(state, why);
    if (text == kInstructionText) {
        state.main.homeAwaitsBurstEnd = false;
        setLabelText(state, text);
        recordHomeAnswer(state, text);
    } else {
        answerHomeWithProblem(state, text);
    }
}

// What the Home says when it stops without a settled answer, from its last read.
std::u16string answerFromLastRead(const ProcessState& state) {
    const Board& board = *state.solver.board;
    if (!state.watch.clickedCells.empty() && !state.watch.clicksTaken) return kGameNotRespondingText;
    if (hasHiddenCell(board)) return kNoBoardText;
    if (boardCleared(board)) return kInstructionText;
    return stuckText(tilesLeft(board));
}

// A settled board with a pair: a new burst of the same Home, its first tick at once.
void startNextBurst(ProcessState& state) {
    killWatchTimer(state);
    state.watch.bursts += 1;
    noteHomeBurstStarted(state);
    armBurstTimer(state.platform, state.solver);
    recordBurstStart(state);
    const BurstOutcome outcome = runBurstTick(state.platform, state.solver);
    recordBurstTick(state, outcome);
    answerBurstOutcome(state, outcome);
}

}  // namespace

void noteHomeBurstStarted(ProcessState& state) {
    HomeWatch& watch = state.watch;
    if (watch.bursts == 0) {
        watch.bursts = 1;
        watch.emptied.fill(false);
    }
    watch.burstTiles.clear();
    watch.clickedCells.clear();
    if (!state.solver.board) return;
    const Board& board = *state.solver.board;
    copySamples(board, watch.burstStart);
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        const std::int32_t type = board.cell(index).typeId;
        if (type > 0) watch.burstTiles.push_back(index);
        if (type == 0) watch.emptied[slot(index)] = true;
    }
}

void startWatch(ProcessState& state) {
    HomeWatch& watch = state.watch;
    // The burst takes every pair it clicks as removed.
    watch.clickedCells.clear();
    for (std::int32_t index : watch.burstTiles) {
        if (state.solver.board && state.solver.board->cell(index).typeId == 0) watch.clickedCells.push_back(index);
    }
    watch.previous.clear();
    watch.reads = 0;
    watch.stillReads = 0;
    watch.clicksTaken = false;
    recordWatchEnd(state, WatchEnd::Watching);
    if (watch.watching) return;
    watch.watching = true;
    state.platform.setTimer(state.solver.burstTimer.window, kWatchTimerId, kWatchPeriodMs);
}

void stopWatch(ProcessState& state) {
    if (state.watch.watching) recordWatchEnd(state, WatchEnd::NewHome);
    killWatchTimer(state);
    state.watch.bursts = 0;
}

WatchRead readWhileWatching(ProcessState& state) {
    HomeWatch& watch = state.watch;
    Platform& platform = state.platform;
    const WindowHandle game = state.solver.targetWindow;
    if (game == kNoWindow || !platform.isWindow(game)) return WatchRead::NoGame;
    keepFirstCapture(state);
    // Only the game's board is played: a picture that no longer shows it (or hides it) is no board.
    if (readBoard(platform, state.reader, state.solver, game, captureViewLookup(platform)) != BoardRead::Board) {
        return WatchRead::NoBoard;
    }
    watch.reads += 1;

    Board& board = *state.solver.board;
    readEmptiedCellsAsEmpty(board, watch);
    const bool asBefore = keepSamples(board, watch);
    // The first read after a burst has nothing to compare with: it starts the still count.
    watch.stillReads = asBefore || watch.reads == 1 ? watch.stillReads + 1 : 0;
    const bool trusted = cellsTrusted(board, watch);
    return asBefore && trusted ? WatchRead::Settled : WatchRead::Moving;
}

void onWatchTick(ProcessState& state) {
    HomeWatch& watch = state.watch;
    if (!watch.watching || !state.solver.board) return;
    const WatchRead read = readWhileWatching(state);
    recordWatchRead(state, read);
    if (read == WatchRead::NoGame) return endHome(state, kNoGameText, WatchEnd::NoGame);
    if (read == WatchRead::NoBoard) return endHome(state, kNoBoardText, WatchEnd::NoBoard);

    const Board& board = *state.solver.board;
    if (read == WatchRead::Settled) {
        if (boardCleared(board)) return endHome(state, kInstructionText, WatchEnd::Cleared);
        if (hasLinkablePair(board)) {
            if (watch.bursts < kBurstsPerHome) return startNextBurst(state);
            return endHome(state, answerFromLastRead(state), WatchEnd::BurstCap);
        }
        if (boardClean(board)) return endHome(state, stuckText(tilesLeft(board)), WatchEnd::Stuck);
        // Not clean: a drawing or a combo text over tiles passes; watch on.
    }
    if (watch.stillReads >= kStillReadsCap) return endHome(state, answerFromLastRead(state), WatchEnd::ReadCap);
    if (watch.reads >= kReadsAfterBurstCap) endHome(state, answerFromLastRead(state), WatchEnd::DrawingCap);
}

}  // namespace morvish
