#include "event_log.h"

#include "board_text.h"

#include <utility>

namespace practice {

EventLog::EventLog(std::FILE* file, Clock clock) : file_(file), clock_(std::move(clock)) {}

void EventLog::write(const std::string& event) {
    if (!file_) return;
    const std::string line = std::to_string(clock_()) + " " + event + "\n";
    std::fwrite(line.data(), 1, line.size(), file_.get());
    std::fflush(file_.get());
}

void EventLog::writeBoard(const Grid& grid) {
    write("board");
    for (int row = 1; row <= kRows; ++row) write("row " + std::to_string(row) + " " + formatRow(grid, row));
}

}  // namespace practice
