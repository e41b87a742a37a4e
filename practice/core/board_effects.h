#pragma once
// The moving parts of the picture and when they move: the sparkles over each removed pair, the
// combo text of a quick run of removals, and the countdown bar. Driven by a millisecond clock
// value the caller passes in, so the timing is plain arithmetic; the window only asks when the
// next change is due, repaints what changed and writes the log lines it is given.

#include "board_grid.h"
#include "twin_painter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace practice {

using Millis = std::int64_t;

// What a call changed, in the order it happened: the places to repaint and the log lines.
struct EffectChanges {
    std::vector<CellPos> sparkleCells;  // cells whose sparkles came, moved on or went
    bool combo = false;                 // the combo text came, changed its number or went
    bool countdown = false;             // the countdown bar moved
    std::vector<std::string> events;    // "sparkle 3 4 5 4 start", "combo end", ...

    bool repaintsAnything() const { return !sparkleCells.empty() || combo || countdown; }
};

class BoardEffects {
public:
    static constexpr Millis kSparkleMs = 600;      // how long a removed pair sparkles, at least
    static constexpr Millis kSparkleStepMs = 40;   // the tick on which all sparkles move on together
    static constexpr Millis kComboGapMs = 1000;    // a removal this soon after the last continues a run;
                                                   // the combo text goes this long after the last one
    static constexpr int kCountdownSeconds = 300;

    explicit BoardEffects(int countdownSeconds = kCountdownSeconds);

    // A new game: every effect goes (their end events included) and the countdown is full and still.
    void reset(EffectChanges& changes);

    // The first click on the board starts the countdown; later calls change nothing.
    void startCountdown(Millis now);
    // The board is solved: the countdown keeps what it shows and moves no more.
    void stopCountdown(Millis now, EffectChanges& changes);

    // `first` and `second` were removed at `now`: their sparkles start, and the run of removals
    // goes on or starts again.
    void pairRemoved(Millis now, CellPos first, CellPos second, EffectChanges& changes);

    // Moves every effect on to `now`.
    void advance(Millis now, EffectChanges& changes);

    // After advance(now): how long from `now` until the next change of the picture; none while
    // nothing will change (no sparkles, no combo text, and the countdown still).
    std::optional<Millis> nextChangeIn(Millis now) const;

    // What the painter shows.
    std::vector<SparkleView> sparkles() const;
    int combo() const { return comboShown_ ? run_ : 0; }
    int countdownLeft() const { return countdownTotal_ - countdownSecondsGone_; }
    int countdownTotal() const { return countdownTotal_; }

    // From the countdown's start until `now`, or until it stopped.
    Millis countdownElapsed(Millis now) const;

private:
    struct Sparkle {
        CellPos first;
        CellPos second;
        Millis start = 0;
        int step = 0;
    };

    void advanceSparkles(Millis now, EffectChanges& changes);
    void advanceCombo(Millis now, EffectChanges& changes);
    void advanceCountdown(Millis now, EffectChanges& changes);
    bool countdownRunning() const { return countdownStarted_ && !countdownStopped_ && countdownLeft() > 0; }

    int stepAt(const Sparkle& sparkle, Millis now) const;

    // Oldest first. Their pictures change on ticks kSparkleStepMs apart from tickOrigin_, the
    // start of the first of them, so that a burst of removals costs one repaint per tick; each
    // one goes on the first tick kSparkleMs after its start.
    std::vector<Sparkle> sparkles_;
    Millis tickOrigin_ = 0;

    int run_ = 0;  // removals in the current run, each within kComboGapMs of the one before
    Millis lastRemoval_ = 0;
    bool comboShown_ = false;

    int countdownTotal_;
    int countdownSecondsGone_ = 0;
    bool countdownStarted_ = false;
    bool countdownStopped_ = false;
    Millis countdownStart_ = 0;
    Millis countdownStoppedAt_ = 0;
};

}  // namespace practice
