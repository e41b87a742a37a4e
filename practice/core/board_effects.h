#pragma once
// The moving parts of the picture and when they move: the lightning along each removed pair's
// link and the puffs over its two tiles, the combo text of a quick run of removals, and the
// countdown bar. Driven by a millisecond clock value the caller passes in, so the timing is plain
// arithmetic; the window only asks when the next change is due, repaints what changed and writes
// the log lines it is given.

#include "board_grid.h"
#include "game_clock.h"
#include "removed_pair.h"
#include "twin_painter.h"

#include <optional>
#include <string>
#include <vector>

namespace practice {

// What a call changed, in the order it happened: the places to repaint and the log lines.
struct EffectChanges {
    std::vector<CellPos> drawnCells;  // cells whose lightning or puff came, moved on or went
    bool combo = false;               // the combo text came, changed its number or went
    bool countdown = false;           // the countdown bar moved
    std::vector<std::string> events;  // "lightning 3 4 5 4 start", "puff 3 4 end", "combo end", ...

    bool repaintsAnything() const { return !drawnCells.empty() || combo || countdown; }
};

class BoardEffects {
public:
    static constexpr Millis kTickMs = 40;            // the tick on which all drawings move on together
    static constexpr int kPuffFrames = 10;           // one a tick; the puff goes with the tenth tick
    static constexpr Millis kLightningMs = 600;      // how long a link's lightning shows, at least
    static constexpr Millis kLightningStepMs = 200;  // its pieces hold each picture this long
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

    // `pair` was removed at `now` (or is shown removed from now on): its lightning and puffs start,
    // and the run of removals goes on or starts again.
    void pairRemoved(Millis now, const RemovedPair& pair, EffectChanges& changes);

    // Moves every effect on to `now`.
    void advance(Millis now, EffectChanges& changes);

    // After advance(now): how long from `now` until the next change of the picture; none while
    // nothing will change (no lightning, no puffs, no combo text, and the countdown still).
    std::optional<Millis> nextChangeIn(Millis now) const;

    // What the painter shows.
    std::vector<LightningView> lightnings() const;
    std::vector<PuffView> puffs() const;
    bool drawing() const { return !drawings_.empty(); }  // some lightning or puff shows
    int combo() const { return comboShown_ ? run_ : 0; }
    int countdownLeft() const { return countdownTotal_ - countdownSecondsGone_; }
    int countdownTotal() const { return countdownTotal_; }

    // From the countdown's start until `now`, or until it stopped.
    Millis countdownElapsed(Millis now) const;

private:
    // The lightning and the two puffs of one removal; the puffs go first.
    struct Drawing {
        RemovedPair pair;
        Millis start = 0;
        bool puffing = true;
        int puffFrame = 0;
        int lightningStep = 0;
    };

    void advanceDrawings(Millis now, EffectChanges& changes);
    void advanceCombo(Millis now, EffectChanges& changes);
    void advanceCountdown(Millis now, EffectChanges& changes);
    bool countdownRunning() const { return countdownStarted_ && !countdownStopped_ && countdownLeft() > 0; }

    // The periods of `periodMs` passed since the drawing started, on the shared ticks.
    int periodsAt(const Drawing& drawing, Millis now, Millis periodMs) const;
    Millis nextChangeOf(const Drawing& drawing, Millis now) const;

    // Oldest first. Their pictures change on ticks kTickMs apart from tickOrigin_, the start of the
    // first of them, so that a burst of removals costs one repaint per tick: a puff shows a new
    // frame on every tick, a lightning a new picture on every fifth one (kLightningStepMs), and
    // each first picture lasts until the next such tick. The lightning goes on the first tick
    // kLightningMs after its start.
    std::vector<Drawing> drawings_;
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
