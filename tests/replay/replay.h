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

namespace morvish::replay {

// Exit codes of the tool.
inline constexpr int kAgrees = 0;
inline constexpr int kDiffers = 1;
inline constexpr int kUnusable = 2;

// The longest report text the replay reads: the parser's caps (10000 reads of
// 11 rows of 19 numbers, 64 bursts of 104 pairs, a 64 KB template) come to
// under 10 MB.
inline constexpr std::uint64_t kLargestReportBytes = 16u << 20;

// The files of a report folder, found by name or, where a zip tool mangled
// the Chinese names, by their endings.
struct ReportFolder {
    std::filesystem::path report;        // the .txt
    std::filesystem::path firstPicture;  // the first capture's .bmp
    std::optional<std::filesystem::path> lastPicture;
};

// The folder's files, or the one-line reason it cannot be used.
std::optional<ReportFolder> findReportFiles(const std::filesystem::path& folder, std::string& reason);

// A report's text and its first picture in memory, with the names a reason
// gives them: what runReplay reads from a report folder.
struct ReportBytes {
    std::vector<std::uint8_t> text;
    std::vector<std::uint8_t> firstPicture;
    std::string textName = "报告.txt";
    std::string pictureName = "第一次读到的画面.bmp";
};

// What runReplay does once a folder's files are read, on the bytes alone:
// prints the same and gives the same exit code.
int replayReport(ReportBytes report, std::ostream& out);

// The same for a bare picture (frameless, with a fresh reader).
int replayBarePicture(std::vector<std::uint8_t> picture, const std::string& name, std::ostream& out);

// The tool: a folder (a report) or a .bmp file (a bare picture, frameless,
// with a fresh reader). Prints what it reads and, for a report, where that
// differs from what the report recorded. Gives the exit code. A picture
// larger than a capture of any window (picture_size.h) is refused from its
// header, a file larger than a report or such a picture from its size, before
// either is read.
int runReplay(const std::filesystem::path& input, std::ostream& out);

}  // namespace morvish::replay
