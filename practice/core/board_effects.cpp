/*
 * Moves every on-screen effect forward using a clock value the caller passes in. pairRemoved,
 * advance and reset record what they changed in an EffectChanges as repaint cells, flags and log
 * lines, and nextChangeIn says when advance is next due. All drawings share one tick grid anchored
 * at tickOrigin_. The combo run lives in run_, lastRemoval_ and comboShown_, and the countdown in
 * its start, stop and seconds-gone fields.
 */
#include "board_effects.h"

#include "event_log.h"

#include <algorithm>

namespace practice {
namespace {

constexpr Millis kSecond = 1000;

// Every cell a drawing covers: the two tiles' and the link's.
void addCellsOf(const RemovedPair& pair, EffectChanges& changes) {
    changes.drawnCells.push_back(pair.first);
    changes.drawnCells.push_back(pair.second);
    changes.drawnCells.insert(changes.drawnCells.end(), pair.path.begin(), pair.path.end());
}

void addPuffEnds(const RemovedPair& pair, EffectChanges& changes) {
    changes.events.push_back(puffEndEvent(pair.first));
    changes.events.push_back(puffEndEvent(pair.second));
}

}  // namespace

BoardEffects::BoardEffects(int countdownSeconds) : countdownTotal_(countdownSeconds) {}

// Only effects that were showing produce end events and repaint flags. Puff ends come only from
// drawings still puffing, the combo end only while its text shows, and the bar repaints only if it
// had moved.
void BoardEffects::reset(EffectChanges& changes) {
    for (const Drawing& drawing : drawings_) {
        addCellsOf(drawing.pair, changes);
        if (drawing.puffing) addPuffEnds(drawing.pair, changes);
        changes.events.push_back(lightningEvent(drawing.pair.first, drawing.pair.second, false));
    }
    drawings_.clear();
    if (comboShown_) {
        changes.combo = true;
        changes.events.push_back("combo end");
    }
    comboShown_ = false;
    run_ = 0;
    if (countdownSecondsGone_ != 0) changes.countdown = true;
    countdownSecondsGone_ = 0;
    countdownStarted_ = false;
    countdownStopped_ = false;
}

void BoardEffects::startCountdown(Millis now) {
    if (countdownStarted_) return;
    countdownStarted_ = true;
    countdownStart_ = now;
}

void BoardEffects::stopCountdown(Millis now, EffectChanges& changes) {
    if (!countdownStarted_ || countdownStopped_) return;
    // Brings the bar up to now before freezing it, so it keeps the last whole second reached.
    advanceCountdown(now, changes);
    countdownStopped_ = true;
    countdownStoppedAt_ = now;
}

void BoardEffects::pairRemoved(Millis now, const RemovedPair& pair, EffectChanges& changes) {
    // What is over by now goes first: a combo whose time is up ends before a new run begins.
    advance(now, changes);

    // The first drawing after a quiet spell anchors the shared ticks, and later ones join that
    // grid. A drawing starting at 1030 against an origin of 1000 shows its first frame for only 10
    // ms.
    if (drawings_.empty()) tickOrigin_ = now;
    drawings_.push_back({pair, now});
    addCellsOf(pair, changes);
    changes.events.push_back(lightningEvent(pair.first, pair.second, true));

    run_ = run_ > 0 ? run_ + 1 : 1;  // advance() has ended a run whose last removal is too long ago
    lastRemoval_ = now;
    if (run_ >= 2) {
        // The start line is logged once per run, but the combo flag is set on every removal of the
        // run because the shown number grows.
        if (!comboShown_) changes.events.push_back("combo start");
        comboShown_ = true;
        changes.combo = true;
    }
}

void BoardEffects::advance(Millis now, EffectChanges& changes) {
    advanceDrawings(now, changes);
    advanceCombo(now, changes);
    advanceCountdown(now, changes);
}

void BoardEffects::advanceDrawings(Millis now, EffectChanges& changes) {
    auto drawing = drawings_.begin();
    while (drawing != drawings_.end()) {
        const RemovedPair& pair = drawing->pair;
        bool changed = false;
        if (drawing->puffing) {
            // Frame 10 is reached at most 400 ms after the start, and the puff check runs before
            // the lightning check. So the puffs end before the 600 ms lightning does, and no
            // drawing is erased while still puffing.
            const int frame = periodsAt(*drawing, now, kTickMs);
            if (frame >= kPuffFrames) {
                addPuffEnds(pair, changes);
                drawing->puffing = false;
            }
            changed = changed || frame != drawing->puffFrame;
            drawing->puffFrame = frame;
        }
        const int step = periodsAt(*drawing, now, kLightningStepMs);
        const bool over = now - drawing->start >= kLightningMs;
        changed = changed || over || step != drawing->lightningStep;
        drawing->lightningStep = step;
        if (changed) addCellsOf(pair, changes);
        if (over) {
            changes.events.push_back(lightningEvent(pair.first, pair.second, false));
            drawing = drawings_.erase(drawing);
        } else {
            ++drawing;
        }
    }
}

int BoardEffects::periodsAt(const Drawing& drawing, Millis now, Millis periodMs) const {
    // Counts the shared tick boundaries crossed since the start, not whole periods: with origin 0,
    // start 30 and period 40, now 40 already gives 1.
    return static_cast<int>((now - tickOrigin_) / periodMs - (drawing.start - tickOrigin_) / periodMs);
}

// The next tick of the puffs while they play; then the next lightning step or its end, whichever
// comes first.
Millis BoardEffects::nextChangeOf(const Drawing& drawing, Millis now) const {
    const auto nextTick = [this, now](Millis periodMs) {
        return tickOrigin_ + ((now - tickOrigin_) / periodMs + 1) * periodMs;
    };
    if (drawing.puffing) return nextTick(kTickMs);
    const Millis endsAfter = drawing.start + kLightningMs - tickOrigin_;
    // This is the first tick at or after the 600 ms end: start 30 on origin 0 gives (630 + 39) /
    // 40 * 40 = 640.
    const Millis endTick = tickOrigin_ + (endsAfter + kTickMs - 1) / kTickMs * kTickMs;
    return std::min(nextTick(kLightningStepMs), endTick);
}

void BoardEffects::advanceCombo(Millis now, EffectChanges& changes) {
    // A gap of 1000 ms or more since the last removal ends the run.
    if (run_ == 0 || now - lastRemoval_ < kComboGapMs) return;
    if (comboShown_) {
        changes.combo = true;
        changes.events.push_back("combo end");
    }
    comboShown_ = false;
    run_ = 0;
}

void BoardEffects::advanceCountdown(Millis now, EffectChanges& changes) {
    if (!countdownRunning()) return;
    // Counts whole seconds, capped at the total: started at 5000, now 7400 gives 2.
    const Millis gone = std::min<Millis>(countdownTotal_, (now - countdownStart_) / kSecond);
    if (gone == countdownSecondsGone_) return;
    countdownSecondsGone_ = static_cast<int>(gone);
    changes.countdown = true;
}

std::optional<Millis> BoardEffects::nextChangeIn(Millis now) const {
    std::optional<Millis> next;
    const auto consider = [&next](Millis at) { next = next ? std::min(*next, at) : at; };
    for (const Drawing& drawing : drawings_) consider(nextChangeOf(drawing, now));
    if (comboShown_) consider(lastRemoval_ + kComboGapMs);
    if (countdownRunning()) consider(countdownStart_ + (countdownSecondsGone_ + 1) * kSecond);
    if (!next) return std::nullopt;
    // An overdue change yields 0, never a negative wait.
    return std::max<Millis>(0, *next - now);
}

std::vector<LightningView> BoardEffects::lightnings() const {
    std::vector<LightningView> views;
    views.reserve(drawings_.size());
    for (const Drawing& drawing : drawings_) {
        views.push_back({drawing.pair.first, drawing.pair.second, drawing.pair.path, drawing.lightningStep});
    }
    return views;
}

std::vector<PuffView> BoardEffects::puffs() const {
    std::vector<PuffView> views;
    for (const Drawing& drawing : drawings_) {
        if (!drawing.puffing) continue;
        views.push_back({drawing.pair.first, drawing.puffFrame});
        views.push_back({drawing.pair.second, drawing.puffFrame});
    }
    return views;
}

Millis BoardEffects::countdownElapsed(Millis now) const {
    if (!countdownStarted_) return 0;
    // This is zero before the first click; after stopCountdown it stays fixed at the stopped time.
    return (countdownStopped_ ? countdownStoppedAt_ : now) - countdownStart_;
}

}  // namespace practice
