// morvish-replay's whole path on a report and its first picture in memory
// (replayReport, what runReplay runs once it has read a folder), or on a bare
// picture. The exit code is one of the tool's three, and the one the parts
// decide independently: a picture claiming more than any window's capture,
// a report the parser refuses or a picture the loader refuses gives 2 and one
// line saying so; anything else gives the grid, the pairs and the answer, and
// "agrees" only where the grid is the report's first read.
//
// Input: the report's text, the line kPictureMarker, the picture's bytes. An
// input without the marker is a bare picture.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "picture_size.h"
#include "reader/bitmap.h"
#include "replay.h"
#include "report/report_parser.h"

namespace {

using morvish::fuzz::require;
namespace replay = morvish::replay;

constexpr std::string_view kPictureMarker = "\n--picture--\n";
constexpr std::string_view kToolPrefix = "morvish-replay: ";

// One line: the tool's prefix, no control character before the line end.
bool isOneLine(const std::string& printed) {
    if (printed.empty() || printed.back() != '\n' || printed.compare(0, kToolPrefix.size(), kToolPrefix) != 0) {
        return false;
    }
    for (std::size_t i = 0; i + 1 < printed.size(); ++i) {
        if (static_cast<unsigned char>(printed[i]) < 0x20 || printed[i] == 0x7F) return false;
    }
    return true;
}

void requireRefusal(int code, const std::string& printed, const char* reason) {
    require(code == replay::kUnusable, "an unusable input gives exit 2");
    require(isOneLine(printed), "a refusal is one line");
    require(printed.find(reason) != std::string::npos, "a refusal gives its reason");
}

std::vector<std::string> linesOf(const std::string& printed) {
    std::vector<std::string> lines;
    std::istringstream in(printed);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The printed run: "board 1" (with " (no board)" or not), 11 rows of 19 cells,
// "pairs N", N pair lines, the answer. The cells, for a comparison; the lines
// after the run are left in `rest`.
morvish::RecordedCells requireRun(const std::vector<std::string>& lines, bool& board, std::size_t& rest) {
    require(lines.size() >= 1 + morvish::kRows + 2, "the run's lines are all there");
    require(lines[0] == "board 1" || lines[0] == "board 1 (no board)", "the run begins with board 1");
    board = lines[0] == "board 1";
    morvish::RecordedCells cells{};
    std::size_t at = 0;
    for (std::int32_t row = 1; row <= morvish::kRows; ++row) {
        std::istringstream numbers(lines[static_cast<std::size_t>(row)]);
        for (std::int32_t column = 1; column <= morvish::kColumns; ++column) {
            int cell = 0;
            require(static_cast<bool>(numbers >> cell), "a row holds 19 cells");
            require(cell >= morvish::kHiddenCell && cell <= morvish::kCellCount, "cells within -1..209");
            cells[at++] = static_cast<std::int16_t>(cell);
        }
        std::string more;
        require(!(numbers >> more), "a row holds no more than 19 cells");
    }
    std::size_t line = 1 + morvish::kRows;
    std::size_t pairs = 0;
    require(std::sscanf(lines[line].c_str(), "pairs %zu", &pairs) == 1, "the pairs are counted");
    require(pairs <= morvish::kCellCount / 2, "no more pairs than the board's tiles");
    require(board || pairs == 0, "no board, no pair");
    require(lines.size() >= line + 1 + pairs + 1, "every pair is listed, then the answer");
    for (std::size_t i = 1; i <= pairs; ++i) {
        require(lines[line + i].rfind("pair " + std::to_string(i) + ": (", 0) == 0, "the pairs in order");
    }
    line += 1 + pairs;
    require(lines[line].rfind("answer: ", 0) == 0, "the answer follows the pairs");
    rest = line + 1;
    return cells;
}

void checkReport(const std::vector<std::uint8_t>& text, const std::vector<std::uint8_t>& picture) {
    std::ostringstream out;
    const int code = replay::replayReport({text, picture}, out);
    const std::string printed = out.str();
    require(code == replay::kAgrees || code == replay::kDiffers || code == replay::kUnusable, "exit 0, 1 or 2");

    const auto claimed = replay::claimedPictureSize(picture.data(), picture.size());
    if (claimed && !replay::fitsAWindow(*claimed)) return requireRefusal(code, printed, "more than a capture of any window");
    const morvish::ReportParse parsed = morvish::parseReport(text);
    if (!parsed.ok) return requireRefusal(code, printed, parsed.error.c_str());
    if (morvish::Bitmap loaded; !loaded.loadBmp(picture)) return requireRefusal(code, printed, "is not a BMP picture");

    require(code != replay::kUnusable, "a report and a picture that load are replayed");
    const std::vector<std::string> lines = linesOf(printed);
    bool board = false;
    std::size_t rest = 0;
    const morvish::RecordedCells cells = requireRun(lines, board, rest);
    const morvish::RecordedRead& first = parsed.report.record.reads.front();
    require(rest < lines.size(), "a verdict follows the run");
    if (code == replay::kAgrees) {
        require(lines[rest] == "agrees with the report" && rest + 1 == lines.size(), "agreement is said last");
        require(cells == first.cells, "agreement: the report's cells");
        require(board == (first.outcome == morvish::ReadOutcome::Board), "agreement: the report's board or none");
        return;
    }
    std::size_t places = 0;
    require(std::sscanf(lines[rest].c_str(), "differs from the report in %zu places:", &places) == 1 && places > 0,
            "a difference is counted");
    const std::size_t shown = places < 20 ? places : 20;
    require(lines.size() == rest + 1 + shown, "the first 20 differences are listed");
    for (std::size_t i = rest + 1; i < lines.size(); ++i) require(lines[i].rfind("  ", 0) == 0, "each indented");
    if (cells != first.cells) {
        require(printed.find("board 1 cell (") != std::string::npos, "a cell that differs is named");
    }
}

void checkBarePicture(const std::vector<std::uint8_t>& picture) {
    std::ostringstream out;
    const int code = replay::replayBarePicture(picture, "picture.bmp", out);
    const std::string printed = out.str();
    const auto claimed = replay::claimedPictureSize(picture.data(), picture.size());
    if (claimed && !replay::fitsAWindow(*claimed)) return requireRefusal(code, printed, "more than a capture of any window");
    if (morvish::Bitmap loaded; !loaded.loadBmp(picture)) return requireRefusal(code, printed, "is not a BMP picture");
    require(code == replay::kAgrees, "a bare picture that loads is read");
    const std::vector<std::string> lines = linesOf(printed);
    bool board = false;
    std::size_t rest = 0;
    requireRun(lines, board, rest);
    require(rest == lines.size(), "nothing after a bare picture's run");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t marker = input.find(kPictureMarker);
    if (marker == std::string_view::npos) {
        checkBarePicture(std::vector<std::uint8_t>(data, data + size));
        return 0;
    }
    const std::size_t pictureAt = marker + kPictureMarker.size();
    checkReport(std::vector<std::uint8_t>(data, data + marker), std::vector<std::uint8_t>(data + pictureAt, data + size));
    return 0;
}
