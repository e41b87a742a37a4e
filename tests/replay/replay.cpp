/*
 * Replays a diagnostic report, or a bare picture, through the reader and burst on the fake
 * platform. For a folder it finds the files, reads the report text and the first picture under
 * size caps, parses the report and loads the picture. The picture's claimed size is checked from
 * its header before the rest of the file is read, and checked again on bytes handed in directly.
 * replayPicture makes the loaded picture the pixels of a fake game window, reads the board and
 * runs burst ticks to the end. It then prints the grid, the clicked pairs and the label's answer,
 * and a report is compared with its first read and first burst.
 */
#include "replay.h"

#include <algorithm>
#include <fstream>

#include "fake/fake_platform.h"
#include "picture_size.h"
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

// Bounds the burst loop in replayPicture: a burst still Running after 1000 ticks is cut off there
// and compared as it stands.
constexpr int kTickLimit = 1000;
// Only this many differences are listed, though the heading line counts all of them.
constexpr int kDifferencesShown = 20;

// What one read and the burst that follows it give.
struct ReplayRun {
    bool board = false;  // the read found a board
    // One type id per cell, at flatIndex minus one, filled from the solver's board even when no
    // board was read.
    RecordedCells cells{};
    std::vector<ClickedPair> pairs;
    std::u16string answer;  // what the label would say after this burst alone
    // Set only after a burst, so it stays 0 when the read found no board.
    std::int32_t tilesLeft = 0;
};

// Where the game's window was: its outer rectangle and its client origin, on the screen.
struct WindowPlace {
    // Only left and top are used: replayPicture takes the right and bottom edges from the
    // picture's size.
    Rect windowRect;
    Point clientOrigin;
    // What of the picture the program took for other windows or beyond the
    // screen when it judged the board panel; judged the same way here.
    CaptureView view;
};

// Only the tail is lowercased, so `ending` must be given in lowercase: "PIC.BMP" matches ".bmp".
bool endsWith(const std::string& text, const std::string& ending) {
    if (text.size() < ending.size()) return false;
    std::string tail = text.substr(text.size() - ending.size());
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ending;
}

// Just the last component, so reasons name the file without its folder.
std::string u8name(const fs::path& path) { return path.filename().u8string(); }

// The first `count` bytes of the file, or all of it when it is shorter.
std::optional<std::vector<std::uint8_t>> readHead(const fs::path& path, std::size_t count, std::string& reason) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(count);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    // A file shorter than `count` sets eofbit along with failbit and is not an error; a file that
    // cannot be opened fails without EOF and gives the reason.
    if (!in && !in.eof()) {
        reason = "cannot read " + u8name(path);
        return std::nullopt;
    }
    // Trims to what was read: asking for 54 bytes of a 30-byte file gives 30.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The whole file when it is no larger than `largest`: one buffer of the size
// the file system gives, never grown while reading.
std::optional<std::vector<std::uint8_t>> readWhole(const fs::path& path, std::uintmax_t largest, const char* kind,
                                                   std::string& reason) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) {
        reason = "cannot read " + u8name(path) + ": " + error.message();
        return std::nullopt;
    }
    // The size is checked before anything is allocated, so an oversized file costs no buffer.
    if (size > largest) {
        reason = u8name(path) + " is too large to be " + kind;
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> bytes = readHead(path, static_cast<std::size_t>(size), reason);
    // A file that shrank after file_size gives fewer bytes than its size and is refused.
    if (bytes && bytes->size() != size) {
        reason = "cannot read " + u8name(path) + ": it changed while being read";
        return std::nullopt;
    }
    return bytes;
}

// Why a picture whose header claims more than any window's capture cannot be used; empty when it can be tried.
std::string oversizeReason(const std::uint8_t* bytes, std::size_t size, const std::string& name) {
    // Bytes that do not begin like a BMP get an empty reason here and are left for loadBmp to
    // refuse.
    const std::optional<PictureSize> claimed = claimedPictureSize(bytes, size);
    if (!claimed || fitsAWindow(*claimed)) return {};
    return name + " claims " + std::to_string(claimed->width) + " x " + std::to_string(claimed->height) +
           " pixels, more than a capture of any window (" + std::to_string(kLargestWindowSide) + " a side, " +
           std::to_string(kLargestPicturePixels) + " in all)";
}

// A picture file, refused from its header before the rest is read.
std::optional<std::vector<std::uint8_t>> readPicture(const fs::path& path, std::string& reason) {
    // 54 bytes hold the file header and either header form; the claim is judged from them before
    // the whole file is read.
    const auto head = readHead(path, kPictureHeaderBytes, reason);
    if (!head) return std::nullopt;
    reason = oversizeReason(head->data(), head->size(), u8name(path));
    if (!reason.empty()) return std::nullopt;
    // The file's length is capped as well, so a small claim cannot bring along a huge file.
    return readWhole(path, kLargestPictureFile, "a capture", reason);
}

// The picture's pixels as the fake window shows them: colour values, rows from
// the top. The picture's own storage goes as soon as they are made: the
// capture of the window needs as much again.
std::vector<std::uint32_t> pixelsOf(Bitmap& picture) {
    std::vector<std::uint32_t> pixels;
    // One allocation of the final size; past fitsAWindow it is at most 2^27 values, 512 MiB.
    pixels.reserve(static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height()));
    for (std::int32_t y = 0; y < picture.height(); ++y) {
        for (std::int32_t x = 0; x < picture.width(); ++x) pixels.push_back(picture.getPixel(x, y));
    }
    // The picture's own pixels are no longer used once this returns.
    picture.releaseStorage();
    return pixels;
}

std::string cellsText(const RecordedCells& cells) {
    std::string text;
    // Rows and columns count from 1, and flatIndex is one-based, hence the minus one.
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

// Two pairs are the same only when both their cells and their screen points match.
bool samePair(const ClickedPair& a, const ClickedPair& b) {
    return a.first.column == b.first.column && a.first.row == b.first.row && a.second.column == b.second.column &&
           a.second.row == b.second.row && a.firstPoint.x == b.firstPoint.x && a.firstPoint.y == b.firstPoint.y &&
           a.secondPoint.x == b.secondPoint.x && a.secondPoint.y == b.secondPoint.y;
}

void printRun(const ReplayRun& run, std::ostream& out) {
    // Only the report's first read is replayed, so the board is always numbered 1.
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
    // A report with 3 pairs that was refused agrees with a replay of 5, but a report with 5 pairs
    // against a replay of 3 differs. A burst that ended any other way needs equal counts.
    if (burst.pairs.size() > run.pairs.size() || (!stoppedEarly && burst.pairs.size() != run.pairs.size())) {
        found.push_back("burst 1: the report clicked " + std::to_string(burst.pairs.size()) + " pairs, the replay " +
                        std::to_string(run.pairs.size()));
    }
    return found;
}

// Reads the picture (loaded, and no larger than a window's capture) as the
// capture of a window at `place` with the reader carrying `emptyTemplate`,
// then runs the burst to its end.
ReplayRun replayPicture(Bitmap picture, const WindowPlace& place, const TileImage& emptyTemplate) {
    fake::FakePlatform platform;
    fake::FakeWindow game;
    game.title = "连连看角色";
    // The picture is what was captured: its size wins over a rectangle that disagrees.
    game.rect = {place.windowRect.left, place.windowRect.top, place.windowRect.left + picture.width(),
                 place.windowRect.top + picture.height()};
    game.clientOrigin = place.clientOrigin;
    // This consumes the picture's storage, so picture.width() and height() are read above, before
    // it.
    game.pixels = pixelsOf(picture);
    const WindowHandle window = platform.addWindow(std::move(game));

    ReaderState reader;
    reader.emptyTemplate = emptyTemplate;
    SolverState solver;
    // The solver needs a board and a target window before readBoard. The burst timer gets its own
    // invisible window.
    createBoard(solver);
    solver.targetWindow = window;
    fake::FakeWindow timerWindow;
    timerWindow.visible = false;
    solver.burstTimer.window = platform.addWindow(timerWindow);

    ReplayRun run;
    // A view with neither a screen nor covers counts as unrecorded, and an empty lookup is passed
    // instead of it.
    const bool viewKnown = place.view.screen || !place.view.covers.empty();
    const CaptureView view = place.view;
    // Captures `view` by reference; it outlives the readBoard call that uses the lookup.
    const CaptureViewLookup recordedView = [&view](WindowHandle, const Rect&) { return view; };
    const BoardRead read = readBoard(platform, reader, solver, window, viewKnown ? recordedView : CaptureViewLookup{});
    run.board = read == BoardRead::Board;
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        run.cells[static_cast<std::size_t>(index - 1)] = static_cast<std::int16_t>(solver.board->cell(index).typeId);
    }
    if (!run.board) {
        // NotTheBoard gives the text for a window without a board; any other failed read gives the
        // plain no-board text.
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
    // An emptied board gives the instruction text; otherwise the label's stuck text for the tiles
    // left.
    run.answer = run.tilesLeft == 0 ? std::u16string(kInstructionText) : stuckText(run.tilesLeft);
    return run;
}

int unusable(const std::string& reason, std::ostream& out) {
    out << "morvish-replay: " << reason << '\n';
    return kUnusable;
}

int replayFolder(const fs::path& folder, std::ostream& out) {
    std::string reason;
    const std::optional<ReportFolder> files = findReportFiles(folder, reason);
    if (!files) return unusable(reason, out);
    auto text = readWhole(files->report, kLargestReportBytes, "a report", reason);
    // The picture is read only if the text was, so `reason` holds whichever step failed first.
    auto picture = text ? readPicture(files->firstPicture, reason) : std::nullopt;
    if (!picture) return unusable(reason, out);
    return replayReport({std::move(*text), std::move(*picture), u8name(files->report), u8name(files->firstPicture)},
                        out);
}

}  // namespace

std::optional<ReportFolder> findReportFiles(const fs::path& folder, std::string& reason) {
    std::error_code error;
    // An error from the check counts as no folder, with the same reason.
    if (!fs::is_directory(folder, error)) {
        reason = "no such folder: " + u8name(folder);
        return std::nullopt;
    }
    std::vector<fs::path> texts;
    std::vector<fs::path> pictures;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        // Entries that are not regular files, or that cannot be checked, are skipped.
        if (!entry.is_regular_file(error)) continue;
        const std::string name = u8name(entry.path());
        // The endings are compared in lowercase, so "A.TXT" counts as a report text.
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
    // The exact name wins; failing that, a lone .txt file is taken; with none, or several and none
    // named, the folder is refused.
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
    // With the first picture found by name, the last picture is taken only by its own name and may
    // be absent.
    if (first) {
        found.firstPicture = *first;
        found.lastPicture = last;
        return found;
    }
    // Without the exact name, one or two pictures are accepted and told apart by length.
    if (pictures.empty() || pictures.size() > 2) {
        reason = pictures.empty() ? "missing file: the first picture (第一次读到的画面.bmp)"
                                  : "more than two .bmp files and none is 第一次读到的画面.bmp";
        return std::nullopt;
    }
    // Names a zip tool mangled keep their lengths' order: the first picture's name is the shorter.
    std::sort(pictures.begin(), pictures.end(), [](const fs::path& a, const fs::path& b) {
        // Byte lengths of the UTF-8 names: "________.bmp" (12) comes before "_________.bmp" (13).
        // Equal lengths fall back to path order, so the choice does not depend on directory order.
        return u8name(a).size() != u8name(b).size() ? u8name(a).size() < u8name(b).size() : a < b;
    });
    found.firstPicture = pictures.front();
    if (pictures.size() == 2) found.lastPicture = pictures.back();
    return found;
}

int replayReport(ReportBytes report, std::ostream& out) {
    // The same text cap and header check as the file path, because bytes given here have passed no
    // file-size check.
    if (report.text.size() > kLargestReportBytes) return unusable(report.textName + " is too large to be a report", out);
    const std::vector<std::uint8_t>& bytes = report.firstPicture;
    if (std::string oversize = oversizeReason(bytes.data(), bytes.size(), report.pictureName); !oversize.empty()) {
        return unusable(oversize, out);
    }
    const ReportParse parsed = parseReport(report.text);
    if (!parsed.ok) return unusable(report.textName + ": " + parsed.error, out);
    const HomeRecord& record = parsed.report.record;
    Bitmap picture;
    // The bytes go to the loader; report.firstPicture, and `bytes` with it, is not used again.
    if (!picture.loadBmp(std::move(report.firstPicture))) {
        return unusable(report.pictureName + " is not a BMP picture Morvish can read", out);
    }
    // The window's place and the first view come from the report, so the read is judged as the
    // program judged it.
    const ReplayRun run =
        replayPicture(std::move(picture), {record.window.windowRect, record.window.clientOrigin, record.firstView},
                      record.emptyTemplate);
    printRun(run, out);
    const std::vector<std::string> found = differences(run, record);
    if (found.empty()) {
        out << "agrees with the report\n";
        return kAgrees;
    }
    out << "differs from the report in " << found.size() << " places:\n";
    // Each difference is counted above, but only the first 20 are listed.
    for (std::size_t i = 0; i < found.size() && i < static_cast<std::size_t>(kDifferencesShown); ++i) {
        out << "  " << found[i] << '\n';
    }
    return kDiffers;
}

// Nothing is recorded to compare with, so any picture that loads gives kAgrees.
int replayBarePicture(std::vector<std::uint8_t> bytes, const std::string& name, std::ostream& out) {
    if (std::string oversize = oversizeReason(bytes.data(), bytes.size(), name); !oversize.empty()) {
        return unusable(oversize, out);
    }
    Bitmap picture;
    if (!picture.loadBmp(std::move(bytes))) return unusable(name + " is not a BMP picture Morvish can read", out);
    // A screenshot of the game alone: frameless, its client area at its corner.
    const WindowPlace place{{0, 0, picture.width(), picture.height()}, {0, 0}, {}};
    printRun(replayPicture(std::move(picture), place, {}), out);
    return kAgrees;
}

// A folder is tried first; a regular file must end in .bmp, in any case; anything else, including
// a path the checks fail on, is refused.
int runReplay(const fs::path& input, std::ostream& out) {
    std::error_code error;
    if (fs::is_directory(input, error)) return replayFolder(input, out);
    if (fs::is_regular_file(input, error) && endsWith(u8name(input), ".bmp")) {
        std::string reason;
        auto picture = readPicture(input, reason);
        if (!picture) return unusable(reason, out);
        return replayBarePicture(std::move(*picture), u8name(input), out);
    }
    return unusable(u8name(input) + " is neither a report folder nor a .bmp picture", out);
}

}  // namespace morvish::replay
