#pragma once
// The game's event log: one line per event, each starting with the wall-clock time in Unix
// milliseconds, flushed at once so a test can follow the file while the game runs.

#include "board_grid.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace practice {

class EventLog {
public:
    using Clock = std::function<std::int64_t()>;

    EventLog() = default;  // writes nothing
    EventLog(std::FILE* file, Clock clock);

    void write(const std::string& event);

    // "board" followed by one "row <r> <19 numbers>" line per row.
    void writeBoard(const Grid& grid);

    bool isOpen() const { return file_ != nullptr; }

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    Clock clock_;
};

// The events' texts, each without its time stamp.
std::string startEvent(const Grid& grid);                                   // "start types=K tiles=T"
std::string clickEvent(int x, int y, std::optional<CellPos> cell);          // "click X Y C R" or "click X Y 0 0"
std::string selectEvent(CellPos cell);                                      // "select C R"
std::string removeEvent(CellPos selected, CellPos clicked, int tilesLeft);  // "remove C1 R1 C2 R2 left=N"
std::string lightningEvent(CellPos first, CellPos second, bool start);      // "lightning C1 R1 C2 R2 start|end"
std::string puffEndEvent(CellPos cell);                                     // "puff C R end"
std::string pictureCaughtUpEvent();                                         // "picture caught up"

}  // namespace practice
