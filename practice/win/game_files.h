#pragma once
// The files the game touches: the board file it reads and the log it writes.

#include "board_grid.h"
#include "event_log.h"

#include <string>

namespace practice {

struct BoardLoad {
    bool ok = false;
    std::string error;  // a sentence for the user, naming the file
    Grid grid;
};

BoardLoad loadBoardFile(const std::string& path);

// Truncates or creates the file; an EventLog without a file when it cannot be opened.
EventLog openEventLog(const std::string& path);

// Wall-clock time in Unix milliseconds.
long long unixMillis();

}  // namespace practice
