#include "replay.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "fake/fake_platform.h"
#include "platform/utf16.h"
#include "reader/bitmap.h"
#include "reader/tile_reader.h"
#include "report/report_parser.h"
#include "shell/home_answer.h"
#include "solver/burst.h"
#include "solver/solver_state.h"

namespace morvish::replay {

namespace fs = std::filesystem;

namespace {

constexpr int kTickLimit = 1000;
constexpr std::uintmax_t kLargestInput = 256u << 20;  // far above any capture of a window
constexpr int kDifferencesShown = 20;

bool endsWith(const std::string& text, const std::string& ending) {
    if (text.size() < ending.size()) return false;
    std::string tail = text.substr(text.size() - ending.size());
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ending;
}

std::string u8name(const fs::path& path) { return path.filename().u8string(); }

std::optional<std::vector<std::uint8_t>> readFile(const fs::path& path, std::string& reason) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) {
        reason = "cannot read " + u8name(path) + ": " + error.message();
        return std::nullopt;
    }
    if (size > kLargestInput) {
        reason = u8name(path) + " is too large to be a report or a capture";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        reason = "cannot read " + u8name(path);
        return std::nullopt;
    }
    return bytes;
}

// The picture's pixels as the fake window shows them: colour values, rows from the top.
std::vector<std::uint32_t> pixelsOf(const Bitmap& picture) {
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height()));
    for (std::int32_t y = 0; y < picture.height(); ++y) {
        for (std::int32_t x = 0; x < picture.width(); ++x) pixels.push_back(picture.getPixel(x, y));
    }
    return pixels;
}

std::string cellsText(const RecordedCells& cells) {
    std::string text;
    for (std::int32_t row = 1; row <= kRows; ++row) {
        for (std::int32_t column = 1; column <= kColumns; ++column) {
            if (column > 1) text += ' ';
            text += std::to_string(cells[static_cast<std::size_t>(flatIndex(column, row) - 1)]);
        }
        text += '\n';
    }
    return text;
}

std::string pairText(const ClickedPair& pair) {
    return "(" + std::to_string(pair.first.column) + ", " + std::to_string(pair.first.row) + ") at (" +
           std::to_string(pair.firstPoint.x) + ", " + std::to_string(pair.firstPoint.y) + ") and (" +
           std::to_string(pair.second.column) + ", " + std::to_string(pair.second.row) + ") at (" +
           std::to_string(pair.secondPoint.x) + ", " + std::to_string(pair.secondPoint.y) + ")";
}

bool samePair(const ClickedPair& a, const ClickedPair& b) {
    return a.first.column == b.first.column && a.first.row == b.first.row && a.second.column == b.second.column &&
           a.second.row == b.second.row && a.firstPoint.x == b.firstPoint.x && a.firstPoint.y == b.firstPoint.y &&
           a.secondPoint.x == b.secondPoint.x && a.secondPoint.y == b.secondPoint.y;
}

void printRun(const ReplayRun& run, std::ostream& out) {
    out << "board 1" << (run.board ? "" : " (no board)") << '\n' << cellsText(run.cells);
    out << "pairs " << run.pairs.size() << '\n';
    for (std::size_t i = 0; i < run.pairs.size(); ++i) out << "pair " << i + 1 << ": " << pairText(run.pairs[i]) << '\n';
    out << "answer: " << toUtf8(run.answer) << '\n';
}

// The differences between the replay and the report's first read and burst, one line each.
std::vector<std::string> differences(const ReplayRun& run, const HomeRecord& record) {
    std::vector<std::string> found;
    const RecordedRead& first = record.reads.front();
    const bool reportHasBoard = first.outcome == ReadOutcome::Board;
    if (reportHasBoard != run.board) {
        found.push_back(std::string("board 1: the report read ") + (reportHasBoard ? "a board" : "no board") +
                        ", the replay " + (run.board ? "a board" : "no board"));
    }
    for (std::int32_t row = 1; row <= kRows; ++row) {
        for (std::int32_t column = 1; column <= kColumns; ++column) {
            const std::size_t at = static_cast<std::size_t>(flatIndex(column, row) - 1);
            if (first.cells[at] == run.cells[at]) continue;
            found.push_back("board 1 cell (" + std::to_string(column) + ", " + std::to_string(row) + "): report " +
                            std::to_string(first.cells[at]) + ", replay " + std::to_string(run.cells[at]));
        }
    }
    if (record.bursts.empty()) {
        if (!run.pairs.empty()) found.push_back("the report clicked nothing, the replay " + std::to_string(run.pairs.size()) + " pairs");
        return found;
    }
    const RecordedBurst& burst = record.bursts.front();
    // A burst the game refused stopped early; what it did click must still be the replay's beginning.
    const bool stoppedEarly = burst.end == RecordedBurstEnd::Refused || burst.end == RecordedBurstEnd::Running;
    const std::size_t compared = std::min(burst.pairs.size(), run.pairs.size());
    for (std::size_t i = 0; i < compared; ++i) {
        if (!samePair(burst.pairs[i], run.pairs[i])) {
            found.push_back("burst 1 pair " + std::to_string(i + 1) + ": report " + pairText(burst.pairs[i]) +
                            ", replay " + pairText(run.pairs[i]));
        }
    }
    if (burst.pairs.size() > run.pairs.size() || (!stoppedEarly && burst.pairs.size() != run.pairs.size())) {
        found.push_back("burst 1: the report clicked " + std::to_string(burst.pairs.size()) + " pairs, the replay " +
                        std::to_string(run.pairs.size()));
    }
    return found;
}

int replayFolder(const fs::path& folder, std::ostream& out) {
    std::string reason;
    const std::optional<ReportFolder> files = findReportFiles(folder, reason);
    if (!files) {
        out << "morvish-replay: " << reason << '\n';
        return kUnusable;
    }
    const auto text = readFile(files->report, reason);
    const auto picture = text ? readFile(files->firstPicture, reason) : std::nullopt;
    if (!picture) {
        out << "morvish-replay: " << reason << '\n';
        return kUnusable;
    }
    const ReportParse parsed = parseReport(*text);
    if (!parsed.ok) {
        out << "morvish-replay: " << u8name(files->report) << ": " << parsed.error << '\n';
        return kUnusable;
    }
    const HomeRecord& record = parsed.report.record;
    if (Bitmap check; !check.loadBmp(*picture)) {
        out << "morvish-replay: " << u8name(files->firstPicture) << " is not a BMP picture Morvish can read\n";
        return kUnusable;
    }
    const ReplayRun run =
        replayPicture(*picture, {record.window.windowRect, record.window.clientOrigin, record.firstView},
                      record.emptyTemplate);
    printRun(run, out);
    const std::vector<std::string> found = differences(run, record);
    if (found.empty()) {
        out << "agrees with the report\n";
        return kAgrees;
    }
    out << "differs from the report in " << found.size() << " places:\n";
    for (std::size_t i = 0; i < found.size() && i < static_cast<std::size_t>(kDifferencesShown); ++i) {
        out << "  " << found[i] << '\n';
    }
    return kDiffers;
}

int replayBarePicture(const fs::path& file, std::ostream& out) {
    std::string reason;
    const auto picture = readFile(file, reason);
    if (!picture) {
        out << "morvish-replay: " << reason << '\n';
        return kUnusable;
    }
    Bitmap bitmap;
    if (!bitmap.loadBmp(*picture)) {
        out << "morvish-replay: " << u8name(file) << " is not a BMP picture Morvish can read\n";
        return kUnusable;
    }
    // A screenshot of the game alone: frameless, its client area at its corner.
    const WindowPlace place{{0, 0, bitmap.width(), bitmap.height()}, {0, 0}};
    printRun(replayPicture(*picture, place, {}), out);
    return kAgrees;
}

}  // namespace

std::optional<ReportFolder> findReportFiles(const fs::path& folder, std::string& reason) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        reason = "no such folder: " + u8name(folder);
        return std::nullopt;
    }
    std::vector<fs::path> texts;
    std::vector<fs::path> pictures;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error)) continue;
        const std::string name = u8name(entry.path());
        if (endsWith(name, ".txt")) texts.push_back(entry.path());
        if (endsWith(name, ".bmp")) pictures.push_back(entry.path());
    }
    const auto named = [](const std::vector<fs::path>& paths, const std::string& name) -> std::optional<fs::path> {
        for (const fs::path& path : paths) {
            if (u8name(path) == name) return path;
        }
        return std::nullopt;
    };
    ReportFolder found;
    if (const auto report = named(texts, "报告.txt")) {
        found.report = *report;
    } else if (texts.size() == 1) {
        found.report = texts.front();
    } else {
        reason = texts.empty() ? "missing file: the report (报告.txt)" : "more than one .txt file and none is 报告.txt";
        return std::nullopt;
    }
    const auto first = named(pictures, "第一次读到的画面.bmp");
    const auto last = named(pictures, "最后一次读到的画面.bmp");
    if (first) {
        found.firstPicture = *first;
        found.lastPicture = last;
        return found;
    }
    if (pictures.empty() || pictures.size() > 2) {
        reason = pictures.empty() ? "missing file: the first picture (第一次读到的画面.bmp)"
                                  : "more than two .bmp files and none is 第一次读到的画面.bmp";
        return std::nullopt;
    }
    // Names a zip tool mangled keep their lengths' order: the first picture's name is the shorter.
    std::sort(pictures.begin(), pictures.end(), [](const fs::path& a, const fs::path& b) {
        return u8name(a).size() != u8name(b).size() ? u8name(a).size() < u8name(b).size() : a < b;
    });
    found.firstPicture = pictures.front();
    if (pictures.size() == 2) found.lastPicture = pictures.back();
    return found;
}

ReplayRun replayPicture(const std::vector<std::uint8_t>& bmpBytes, const WindowPlace& place,
                        const TileImage& emptyTemplate) {
    fake::FakePlatform platform;
    Bitmap picture;
    picture.loadBmp(bmpBytes);
    fake::FakeWindow game;
    game.title = "连连看角色";
    // The picture is what was captured: its size wins over a rectangle that disagrees.
    game.rect = {place.windowRect.left, place.windowRect.top, place.windowRect.left + picture.width(),
                 place.windowRect.top + picture.height()};
    game.clientOrigin = place.clientOrigin;
    game.pixels = pixelsOf(picture);
    const WindowHandle window = platform.addWindow(game);

    ReaderState reader;
    reader.emptyTemplate = emptyTemplate;
    SolverState solver;
    createBoard(solver);
    solver.targetWindow = window;
    fake::FakeWindow timerWindow;
    timerWindow.visible = false;
    solver.burstTimer.window = platform.addWindow(timerWindow);

    ReplayRun run;
    const bool viewKnown = place.view.screen || !place.view.covers.empty();
    const CaptureView view = place.view;
    const CaptureViewLookup recordedView = [&view](WindowHandle, const Rect&) { return view; };
    const BoardRead read = readBoard(platform, reader, solver, window, viewKnown ? recordedView : CaptureViewLookup{});
    run.board = read == BoardRead::Board;
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        run.cells[static_cast<std::size_t>(index - 1)] = static_cast<std::int16_t>(solver.board->cell(index).typeId);
    }
    if (!run.board) {
        run.answer = read == BoardRead::NotTheBoard ? kNoBoardInWindowText : kNoBoardText;
        return run;
    }
    armBurstTimer(platform, solver);
    BurstOutcome outcome;
    for (int tick = 0; tick < kTickLimit && outcome.end == BurstEnd::Running; ++tick) {
        outcome = runBurstTick(platform, solver);
    }
    run.pairs.assign(solver.clickLog.begin(), solver.clickLog.end());
    run.tilesLeft = tilesLeft(*solver.board);
    run.answer = run.tilesLeft == 0 ? std::u16string(kInstructionText) : stuckText(run.tilesLeft);
    return run;
}

int runReplay(const fs::path& input, std::ostream& out) {
    std::error_code error;
    if (fs::is_directory(input, error)) return replayFolder(input, out);
    if (fs::is_regular_file(input, error) && endsWith(u8name(input), ".bmp")) return replayBarePicture(input, out);
    out << "morvish-replay: " << u8name(input) << " is neither a report folder nor a .bmp picture\n";
    return kUnusable;
}

}  // namespace morvish::replay
