#include "shell/home_watch.h"

#include <map>

#include "gamewin/window_finder.h"
#include "reader/tile_reader.h"
#include "shell/home_answer.h"
#include "shell/home_recorder.h"
#include "solver/burst.h"
#include "solver/pair_finder.h"

namespace morvish {

namespace {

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
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        keepSample(board.cell(index).image, out[static_cast<std::size_t>(index - 1)]);
    }
}

bool sameSample(const Board& board, std::int32_t index, const std::vector<TileImage>& samples) {
    const std::optional<TileImage>& image = board.cell(index).image;
    const TileImage& other = samples[static_cast<std::size_t>(index - 1)];
    return image ? *image == other : other.empty();
}

// Whether the board's samples equal `kept`, the last read's; then `kept` takes
// them. Only the samples that differ are copied: a settled picture costs a
// comparison, no copy.
bool keepSamples(const Board& board, std::vector<TileImage>& kept) {
    if (kept.size() != static_cast<std::size_t>(kCellCount)) {
        copySamples(board, kept);
        return false;
    }
    bool same = true;
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        if (sameSample(board, index, kept)) continue;
        same = false;
        keepSample(board.cell(index).image, kept[static_cast<std::size_t>(index - 1)]);
    }
    return same;
}

// Whether the game has taken the burst's clicks: some clicked cell shows
// something else than when the burst read it. A change elsewhere (a combo text
// going, sparkles) says nothing about the clicks.
bool clickedCellChanged(const Board& board, const HomeWatch& watch) {
    for (std::int32_t index : watch.clickedCells) {
        if (!sameSample(board, index, watch.burstStart)) return true;
    }
    return false;
}

bool hasHiddenCell(const Board& board) {
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        if (board.cell(index).typeId == kHiddenCell) return true;
    }
    return false;
}

// A board is dealt in pairs: a kind seen an odd number of times is a picture
// the game has drawn over (a selected tile, a sparkle, a combo text, a cover).
bool everyKindEven(const Board& board) {
    std::map<std::int32_t, std::int32_t> counts;
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        const std::int32_t type = board.cell(index).typeId;
        if (type > 0) counts[type] += 1;
    }
    for (const auto& [type, count] : counts) {
        if (count % 2 != 0) return false;
    }
    return true;
}

bool clean(const Board& board) { return !hasHiddenCell(board) && everyKindEven(board); }

bool hasLinkablePair(const Board& board) {
    CellPos first{};
    CellPos second{};
    return PairFinder(board).findPair(first, second);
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

bool boardCleared(const Board& board) { return tilesLeft(board) == 0 && !hasHiddenCell(board); }

void noteHomeBurstStarted(ProcessState& state) {
    HomeWatch& watch = state.watch;
    if (watch.bursts == 0) watch.bursts = 1;
    watch.burstTiles.clear();
    watch.clickedCells.clear();
    if (!state.solver.board) return;
    const Board& board = *state.solver.board;
    copySamples(board, watch.burstStart);
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        if (board.cell(index).typeId > 0) watch.burstTiles.push_back(index);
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
    if (readBoard(platform, state.reader, state.solver, game) == BoardRead::NoBoard) return WatchRead::NoBoard;
    watch.reads += 1;

    const Board& board = *state.solver.board;
    const bool asBefore = keepSamples(board, watch.previous);
    if (clickedCellChanged(board, watch)) watch.clicksTaken = true;
    // A picture the game has not yet repainted after the burst's clicks is never played again.
    const bool settled = asBefore && (watch.clickedCells.empty() || watch.clicksTaken);
    return settled ? WatchRead::Settled : WatchRead::Moving;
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
        if (clean(board)) return endHome(state, stuckText(tilesLeft(board)), WatchEnd::Stuck);
        // Not clean: a sparkle or a combo text passes; watch on.
    }
    if (watch.reads >= kWatchReadsPerBurst) endHome(state, answerFromLastRead(state), WatchEnd::ReadCap);
}

}  // namespace morvish
