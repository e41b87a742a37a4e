// morvish-replay: a player's diagnostic report (or a bare picture of the game)
// read again by Morvish's own reader and burst, on the in-memory platform, so
// that what Morvish did on a machine we cannot see can be run and compared here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "report/home_record.h"

namespace morvish::replay {

// Exit codes of the tool.
inline constexpr int kAgrees = 0;
inline constexpr int kDiffers = 1;
inline constexpr int kUnusable = 2;

// The files of a report folder, found by name or, where a zip tool mangled
// the Chinese names, by their endings.
struct ReportFolder {
    std::filesystem::path report;        // the .txt
    std::filesystem::path firstPicture;  // the first capture's .bmp
    std::optional<std::filesystem::path> lastPicture;
};

// The folder's files, or the one-line reason it cannot be used.
std::optional<ReportFolder> findReportFiles(const std::filesystem::path& folder, std::string& reason);

// What one read and the burst that follows it give.
struct ReplayRun {
    bool board = false;  // the read found a board
    RecordedCells cells{};
    std::vector<ClickedPair> pairs;
    std::u16string answer;  // what the label would say after this burst alone
    std::int32_t tilesLeft = 0;
};

// Where the game's window was: its outer rectangle and its client origin, on the screen.
struct WindowPlace {
    Rect windowRect;
    Point clientOrigin;
    // What of the picture the program took for other windows or beyond the
    // screen when it judged the board panel; judged the same way here.
    CaptureView view;
};

// Reads the picture as the capture of a window at `place` with the reader
// carrying `emptyTemplate`, then runs the burst to its end.
ReplayRun replayPicture(const std::vector<std::uint8_t>& bmpBytes, const WindowPlace& place,
                        const TileImage& emptyTemplate);

// The tool: a folder (a report) or a .bmp file (a bare picture, frameless,
// with a fresh reader). Prints what it reads and, for a report, where that
// differs from what the report recorded. Gives the exit code.
int runReplay(const std::filesystem::path& input, std::ostream& out);

}  // namespace morvish::replay
