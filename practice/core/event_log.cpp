/*
 * Writes the game's events as time-stamped lines and builds the text of each event. EventLog owns
 * the file and closes it when destroyed. Each line is the clock's value, a space and the event.
 * The free functions only build the event text, which the caller then passes to write.
 */
#include "event_log.h"

#include "board_text.h"

#include <utility>

namespace practice {
namespace {

// Column first, then row, separated by one space.
std::string cellText(CellPos cell) { return std::to_string(cell.column) + " " + std::to_string(cell.row); }

}  // namespace

EventLog::EventLog(std::FILE* file, Clock clock) : file_(file), clock_(std::move(clock)) {}

void EventLog::write(const std::string& event) {
    // A log built by the default constructor has no file and never calls its clock.
    if (!file_) return;
    const std::string line = std::to_string(clock_()) + " " + event + "\n";
    std::fwrite(line.data(), 1, line.size(), file_.get());
    // Flushing after every line lets a reader see each event as soon as it is written.
    std::fflush(file_.get());
}

void EventLog::writeBoard(const Grid& grid) {
    write("board");
    // Each row goes through write, so every row line carries its own time stamp.
    for (int row = 1; row <= kRows; ++row) write("row " + std::to_string(row) + " " + formatRow(grid, row));
}

std::string startEvent(const Grid& grid) {
    return "start types=" + std::to_string(distinctTypeCount(grid)) + " tiles=" + std::to_string(grid.tileCount());
}

std::string clickEvent(int x, int y, std::optional<CellPos> cell) {
    // "0 0" cannot be a real cell, because columns and rows start at 1.
    return "click " + std::to_string(x) + " " + std::to_string(y) + " " + (cell ? cellText(*cell) : "0 0");
}

std::string selectEvent(CellPos cell) { return "select " + cellText(cell); }

std::string removeEvent(CellPos selected, CellPos clicked, int tilesLeft) {
    return "remove " + cellText(selected) + " " + cellText(clicked) + " left=" + std::to_string(tilesLeft);
}

std::string lightningEvent(CellPos first, CellPos second, bool start) {
    return "lightning " + cellText(first) + " " + cellText(second) + (start ? " start" : " end");
}

std::string puffEndEvent(CellPos cell) { return "puff " + cellText(cell) + " end"; }

std::string pictureCaughtUpEvent() { return "picture caught up"; }

}  // namespace practice
