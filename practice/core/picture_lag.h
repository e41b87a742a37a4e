#pragma once
// A picture that shows the board's removals one after another, a fixed lag apart, while the
// board itself takes every click at once: the board's grid as it was shown so far, and the
// removals still to reveal, each with the time it is due.
//
// A removal is due `lag` after the one before it, by schedule, or at once when nothing waits and
// the one before was revealed `lag` or longer ago. A lag of 0 reveals every removal at once.

#include "board_grid.h"
#include "game_clock.h"
#include "removed_pair.h"

#include <deque>
#include <optional>
#include <vector>

namespace practice {

// What one look at the clock revealed, oldest first, each with the time it was due.
struct Reveals {
    struct Reveal {
        RemovedPair pair;
        Millis due = 0;
    };
    std::vector<Reveal> reveals;
    // The last waiting removal was just revealed: the picture shows the board again.
    bool caughtUp = false;
};

class PictureLag {
public:
    explicit PictureLag(Millis lagMs = 0) : lagMs_(lagMs) {}

    // A new game: the picture shows `board` at once and nothing waits.
    void reset(const Grid& board);

    // The board removed `pair` at `now`; it shows when due (see takeDue).
    void pairRemoved(Millis now, RemovedPair pair);

    // Empties the cells of every removal due by `now` in the shown grid and hands them over.
    Reveals takeDue(Millis now);

    // How long from `now` until the next removal is due; none while nothing waits.
    std::optional<Millis> nextRevealIn(Millis now) const;

    const Grid& shown() const { return shown_; }
    bool caughtUp() const { return waiting_.empty(); }
    Millis lagMs() const { return lagMs_; }

private:
    Millis lagMs_;
    Grid shown_;
    std::deque<Reveals::Reveal> waiting_;
    std::optional<Millis> lastDue_;  // of the latest removal, revealed or waiting
    bool anyWaited_ = false;         // some removal was not due when it came, since the last catch-up
};

}  // namespace practice
