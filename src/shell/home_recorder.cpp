/*
 * Keeps the HomeRecord of the last Home up to date as that Home goes on. startHomeRecord only
 * swaps the old record aside and stamps the press tick. recordHomePress runs after the first burst
 * tick: it fills in the window, the first read and the first burst, and frees the set-aside
 * record. The burst, watch and answer calls then append reads, close bursts and set how the Home
 * ended. The game's program name comes last: recordHomeAnswer arms a one-shot timer on the burst
 * timer's window, and onGameLookUpTick (or a save, through lookUpGameProgram) fills
 * window.executable from a process snapshot.
 */
#include "shell/home_recorder.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "gamewin/process_list.h"
#include "gamewin/window_finder.h"
#include "platform/utf16.h"
#include "shell/ansi_text.h"
#include "solver/board_judgements.h"

namespace morvish {

namespace {

constexpr int kTitleLength = 512;
constexpr int kClassNameLength = 256;
// Reserved when a Home is recorded, so that a watch of the usual length adds no allocation per read.
constexpr std::size_t kReadsReserved = 64;

LocalTime localTimeOf(const SystemTime& time) {
    return LocalTime{time.year, time.month, time.day, time.hour, time.minute, time.second, time.milliseconds};
}

std::string titleOf(Platform& platform, WindowHandle window) {
    char16_t buffer[kTitleLength] = {};
    const int length = platform.getWindowTextW(window, buffer, kTitleLength);
    // The count is clamped to 0..kTitleLength-1 so the view never reaches past the buffer,
    // whatever the call returns.
    return toUtf8(std::u16string_view(buffer, static_cast<std::size_t>(std::clamp(length, 0, kTitleLength - 1))));
}

std::string classNameOf(Platform& platform, WindowHandle window) {
    char buffer[kClassNameLength] = {};
    const int length = platform.getClassNameA(window, buffer, kClassNameLength);
    // Class names come back as ANSI bytes; the conversion yields an empty string when the system
    // cannot convert them.
    return ansiToUtf8(platform,
                      std::string_view(buffer, static_cast<std::size_t>(std::clamp(length, 0, kClassNameLength - 1))));
}

// The file name of the process's program (never its folder).
std::string executableOf(Platform& platform, std::uint32_t processId) {
    // A process id of 0 means no game window was found, so no snapshot is taken.
    if (processId == 0) return {};
    std::vector<ProcessInfo> processes;
    listProcesses(platform, processes);
    for (const ProcessInfo& process : processes) {
        if (process.processId != processId) continue;
        // Either slash cuts off the folder: "a\b\game.exe" gives "game.exe"; a name without a
        // slash is kept whole.
        const std::size_t slash = process.exeName.find_last_of("\\/");
        const std::string name = slash == std::string::npos ? process.exeName : process.exeName.substr(slash + 1);
        return ansiToUtf8(platform, name);
    }
    // With no matching process, the name stays empty and the look-up stays pending, so a later
    // call tries again.
    return {};
}

RecordedCells cellsOf(const Board& board) {
    RecordedCells cells{};
    // Board cells are numbered from 1 to kCellCount; cell n goes into slot n-1 of the record.
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        cells[static_cast<std::size_t>(index - 1)] = static_cast<std::int16_t>(board.cell(index).typeId);
    }
    return cells;
}

RecordedRead readNow(ProcessState& state, ReadOutcome outcome) {
    RecordedRead read;
    read.ms = msSincePress(state);
    read.outcome = outcome;
    // A NoGame read, or one with no board object, leaves the cells as RecordedRead makes them.
    if (state.solver.board && outcome != ReadOutcome::NoGame) read.cells = cellsOf(*state.solver.board);
    return read;
}

RecordedBurst burstFrom(ProcessState& state) {
    RecordedBurst burst;
    burst.startMs = msSincePress(state);
    burst.pairs.reserve(static_cast<std::size_t>(ClickLog::kCapacity));
    return burst;
}

// The pairs of the solver's log from `from` on.
void takePairs(const ClickLog& log, std::int32_t from, std::vector<ClickedPair>& pairs) {
    // std::min keeps a start past the log's end from overrunning it: from 5 on a log of 3 takes no
    // pairs.
    pairs.assign(log.begin() + std::min(from, log.size()), log.end());
}

void endBurst(ProcessState& state, RecordedBurst& burst, const BurstOutcome& outcome, std::int32_t logFrom) {
    takePairs(state.solver.clickLog, logFrom, burst.pairs);
    burst.endMs = msSincePress(state);
    burst.tilesLeft = outcome.tilesLeft;
    burst.refusal = outcome.refusal;
    // A refusal outranks the board's state; otherwise a cleared board is Cleared and any other
    // finished burst ran out of pairs.
    if (outcome.end == BurstEnd::Refused) {
        burst.end = RecordedBurstEnd::Refused;
    } else if (state.solver.board && boardCleared(*state.solver.board)) {
        burst.end = RecordedBurstEnd::Cleared;
    } else {
        burst.end = RecordedBurstEnd::NoPairLeft;
    }
}

bool gameLookUpPending(const HomeRecord& record) {
    // Pending only while a present record with a known game process still lacks a program name;
    // once the name is found, nothing more is looked up.
    return record.present && record.processId != 0 && record.window.executable.empty();
}

// Setting the timer again restarts it: the look-up follows the latest answer.
void lookUpGameProgramLater(ProcessState& state) {
    if (!gameLookUpPending(state.record)) return;
    state.platform.setTimer(state.solver.burstTimer.window, kGameLookUpTimerId, kGameLookUpDelayMs);
}

}  // namespace

// Unsigned subtraction stays right across the tick count's wraparound: pressTick 4294967000 and a
// current tick of 200 give 496.
std::uint32_t msSincePress(ProcessState& state) { return state.platform.getTickCount() - state.record.pressTick; }

RecordedWindow describeWindow(Platform& platform, WindowHandle window) {
    RecordedWindow described;
    described.handle = window;
    described.title = titleOf(platform, window);
    described.className = classNameOf(platform, window);
    platform.getWindowRect(window, described.windowRect);
    platform.getClientRect(window, described.clientRect);
    platform.clientToScreen(window, described.clientOrigin);
    described.iconic = platform.isIconic(window);
    return described;
}

void startHomeRecord(ProcessState& state) {
    std::swap(state.record, state.retiredRecord);
    HomeRecord& record = state.record;
    record = HomeRecord{};  // what was set aside last time, already freed
    const std::uint32_t now = state.platform.getTickCount();
    // The press is the hotkey message's time when the message loop delivered it.
    record.pressTick = state.messageTime != 0 && now - state.messageTime < 60000 ? state.messageTime : now;
    record.present = true;
}

void recordHomePress(ProcessState& state, BoardRead read, const BurstOutcome* firstTick,
                     std::vector<PassedOverWindow> passedOver) {
    Platform& platform = state.platform;
    HomeRecord& record = state.record;
    state.retiredRecord = HomeRecord{};
    SystemTime localNow;
    platform.getLocalTime(localNow);
    record.pressTime = localTimeOf(localNow);
    record.reads.reserve(kReadsReserved);
    record.bursts.reserve(static_cast<std::size_t>(kBurstsPerHome));
    // logStart is where this Home's pairs begin in the solver's log: 0 when this Home's first tick
    // ran, else the log's current size, so pairs from before are not taken.
    record.logStart = firstTick ? 0 : state.solver.clickLog.size();

    const WindowHandle game = state.solver.targetWindow;
    record.gameFound = game != kNoWindow;
    record.window = record.gameFound ? describeWindow(platform, game) : RecordedWindow{};
    record.processId = 0;
    // Without a game the process id stays 0, which later keeps the program look-up from running.
    if (record.gameFound) platform.getWindowThreadProcessId(game, &record.processId);
    record.passedOver = std::move(passedOver);
    for (PassedOverWindow& window : record.passedOver) window.title = titleOf(platform, window.handle);
    record.firstView = state.reader.lastView;
    record.emptyTemplate = state.reader.emptyTemplate;
    // The first read is only ever Board or NoBoard; NoGame and Moving come from watching reads.
    record.reads.push_back(readNow(state, read == BoardRead::Board ? ReadOutcome::Board : ReadOutcome::NoBoard));
    // The first tick has emptied the pairs it clicked: the read's cells get their kinds back from the log.
    if (firstTick) {
        RecordedCells& cells = record.reads.back().cells;
        for (const ClickedPair& pair : state.solver.clickLog) {
            // A pair at flat indexes 12 and 40 with typeId 7 writes 7 into slots 11 and 39,
            // undoing the tick's emptying in the record only.
            cells[static_cast<std::size_t>(flatIndex(pair.first) - 1)] = static_cast<std::int16_t>(pair.typeId);
            cells[static_cast<std::size_t>(flatIndex(pair.second) - 1)] = static_cast<std::int16_t>(pair.typeId);
        }
    }

    if (record.gameFound && read == BoardRead::Board) {
        record.bursts.push_back(burstFrom(state));
        // A first tick that already ended the burst closes it at once, with the pairs taken from
        // the log's start.
        if (firstTick && firstTick->end != BurstEnd::Running) endBurst(state, record.bursts.back(), *firstTick, 0);
    }
    if (state.watch.watching) record.watchEnd = WatchEnd::Watching;
    // While a burst or a watch still runs, the answer arrives later through recordHomeAnswer.
    if (state.main.homeAwaitsBurstEnd || state.watch.watching) return;
    // The answer came before the game's window was known: its program is looked up now.
    if (record.answer.empty()) {
        // With no answer recorded yet, what the label shows now is this Home's answer, and
        // recording it arms the look-up.
        recordHomeAnswer(state, state.main.labelText);
    } else {
        lookUpGameProgramLater(state);
    }
}

void recordBurstTick(ProcessState& state, const BurstOutcome& outcome) {
    HomeRecord& record = state.record;
    if (outcome.end == BurstEnd::Running || record.bursts.empty()) return;
    RecordedBurst& burst = record.bursts.back();
    // Only the last burst is closed, and only once: a later ended tick finds it no longer Running
    // and changes nothing.
    if (burst.end != RecordedBurstEnd::Running) return;
    // Only the Home's first burst starts at logStart; a burst the watch started takes the log from
    // its start.
    endBurst(state, burst, outcome, record.bursts.size() == 1 ? record.logStart : 0);
}

void recordBurstStart(ProcessState& state) {
    HomeRecord& record = state.record;
    if (!record.present) return;
    record.bursts.push_back(burstFrom(state));
}

void keepFirstCapture(ProcessState& state) {
    HomeRecord& record = state.record;
    // laterRead marks that the first capture has been taken, so it is moved only once per record.
    if (!record.present || record.laterRead) return;
    // After the move the reader holds no screen image until its next read captures one.
    record.firstCapture = std::move(state.reader.screenImage);
    record.laterRead = true;
}

void recordWatchRead(ProcessState& state, WatchRead read) {
    HomeRecord& record = state.record;
    if (!record.present) return;
    ReadOutcome outcome = ReadOutcome::Board;
    switch (read) {
        case WatchRead::NoGame: outcome = ReadOutcome::NoGame; break;
        case WatchRead::NoBoard: outcome = ReadOutcome::NoBoard; break;
        case WatchRead::Moving: outcome = ReadOutcome::Moving; break;
        // A settled watching read is recorded as a plain board read.
        case WatchRead::Settled: outcome = ReadOutcome::Board; break;
    }
    record.reads.push_back(readNow(state, outcome));
}

void recordWatchEnd(ProcessState& state, WatchEnd end) {
    if (state.record.present) state.record.watchEnd = end;
}

void recordHomeAnswer(ProcessState& state, const std::u16string& answer) {
    HomeRecord& record = state.record;
    if (!record.present) return;
    record.answer = answer;
    record.answerMs = msSincePress(state);
    // Each answer re-arms the look-up, so the snapshot follows the latest answer by
    // kGameLookUpDelayMs.
    lookUpGameProgramLater(state);
}

void lookUpGameProgram(ProcessState& state) {
    HomeRecord& record = state.record;
    if (!gameLookUpPending(record)) return;
    record.window.executable = executableOf(state.platform, record.processId);
}

void onGameLookUpTick(ProcessState& state) {
    // Killing the timer first makes it a one-shot, whatever the branch below does.
    state.platform.killTimer(state.solver.burstTimer.window, kGameLookUpTimerId);
    // A Home pressed since has not answered yet: its own answer arms the timer again.
    if (!state.record.answer.empty()) lookUpGameProgram(state);
}

}  // namespace morvish
