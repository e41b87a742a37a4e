/*
 * Loads a board file into a grid, rejecting unreadable, oversized or unparsable files with a
 * message naming the path. Opens the event log for writing and hands it unixMillis as its clock.
 */
#include "game_files.h"

#include "board_text.h"
#include "text_convert.h"

#include <windows.h>

#include <cstdio>

namespace practice {
namespace {

// A board file is a few hundred bytes; anything far larger is not one.
constexpr std::size_t kMaxBoardFileBytes = 64 * 1024;

}  // namespace

BoardLoad loadBoardFile(const std::string& path) {
    BoardLoad load;
    std::FILE* file = _wfopen(toWide(path).c_str(), L"rb");
    if (!file) {
        load.error = "The board file \"" + path + "\" cannot be opened.";
        return load;
    }
    std::string text;
    char buffer[4096];
    std::size_t n;
    // Reading stops once the text passes the cap, so at most one buffer's worth is read beyond it.
    // A file of exactly 64 KiB is still accepted.
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() <= kMaxBoardFileBytes) {
        text.append(buffer, n);
    }
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);

    if (readError) {
        load.error = "The board file \"" + path + "\" cannot be read.";
    } else if (text.size() > kMaxBoardFileBytes) {
        load.error = "The board file \"" + path + "\" is too large to be a board.";
    } else {
        const BoardParse parse = parseBoardText(text);
        if (parse.ok) {
            load.ok = true;
            load.grid = parse.grid;
        } else {
            load.error = "The board file \"" + path + "\" is not a board: " + parse.error + ".";
        }
    }
    return load;
}

EventLog openEventLog(const std::string& path) {
    std::FILE* file = _wfopen(toWide(path).c_str(), L"wb");
    if (!file) return EventLog();
    return EventLog(file, unixMillis);
}

long long unixMillis() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const unsigned long long ticks =
        (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    // FILETIME counts 100 ns ticks since 1601. Subtracting this offset and dividing by 10000 gives
    // milliseconds since 1970; ticks equal to the offset give 0.
    const unsigned long long unixEpochTicks = 116444736000000000ull;  // 1970-01-01 in 100 ns since 1601
    return static_cast<long long>((ticks - unixEpochTicks) / 10000);
}

}  // namespace practice
