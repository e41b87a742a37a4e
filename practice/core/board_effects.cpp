#include "board_effects.h"

#include "event_log.h"

#include <algorithm>

namespace practice {
namespace {

constexpr Millis kSecond = 1000;

}  // namespace

BoardEffects::BoardEffects(int countdownSeconds) : countdownTotal_(countdownSeconds) {}

void BoardEffects::reset(EffectChanges& changes) {
    for (const Sparkle& sparkle : sparkles_) {
        changes.sparkleCells.push_back(sparkle.first);
        changes.sparkleCells.push_back(sparkle.second);
        changes.events.push_back(sparkleEvent(sparkle.first, sparkle.second, false));
    }
    sparkles_.clear();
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
    advanceCountdown(now, changes);
    countdownStopped_ = true;
    countdownStoppedAt_ = now;
}

void BoardEffects::pairRemoved(Millis now, CellPos first, CellPos second, EffectChanges& changes) {
    // What is over by now goes first: a combo whose time is up ends before a new run begins.
    advance(now, changes);

    if (sparkles_.empty()) tickOrigin_ = now;
    sparkles_.push_back({first, second, now, 0});
    changes.sparkleCells.push_back(first);
    changes.sparkleCells.push_back(second);
    changes.events.push_back(sparkleEvent(first, second, true));

    run_ = run_ > 0 ? run_ + 1 : 1;  // advance() has ended a run whose last removal is too long ago
    lastRemoval_ = now;
    if (run_ >= 2) {
        if (!comboShown_) changes.events.push_back("combo start");
        comboShown_ = true;
        changes.combo = true;
    }
}

void BoardEffects::advance(Millis now, EffectChanges& changes) {
    advanceSparkles(now, changes);
    advanceCombo(now, changes);
    advanceCountdown(now, changes);
}

void BoardEffects::advanceSparkles(Millis now, EffectChanges& changes) {
    auto sparkle = sparkles_.begin();
    while (sparkle != sparkles_.end()) {
        const Millis age = now - sparkle->start;
        const bool over = age >= kSparkleMs;
        const int step = stepAt(*sparkle, now);
        if (over || step != sparkle->step) {
            changes.sparkleCells.push_back(sparkle->first);
            changes.sparkleCells.push_back(sparkle->second);
        }
        if (over) {
            changes.events.push_back(sparkleEvent(sparkle->first, sparkle->second, false));
            sparkle = sparkles_.erase(sparkle);
        } else {
            sparkle->step = step;
            ++sparkle;
        }
    }
}

// The ticks passed since the sparkle started: the first picture lasts until the next tick.
int BoardEffects::stepAt(const Sparkle& sparkle, Millis now) const {
    return static_cast<int>((now - tickOrigin_) / kSparkleStepMs - (sparkle.start - tickOrigin_) / kSparkleStepMs);
}

void BoardEffects::advanceCombo(Millis now, EffectChanges& changes) {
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
    const Millis gone = std::min<Millis>(countdownTotal_, (now - countdownStart_) / kSecond);
    if (gone == countdownSecondsGone_) return;
    countdownSecondsGone_ = static_cast<int>(gone);
    changes.countdown = true;
}

std::optional<Millis> BoardEffects::nextChangeIn(Millis now) const {
    std::optional<Millis> next;
    const auto consider = [&next](Millis at) { next = next ? std::min(*next, at) : at; };
    if (!sparkles_.empty()) consider(tickOrigin_ + ((now - tickOrigin_) / kSparkleStepMs + 1) * kSparkleStepMs);
    if (comboShown_) consider(lastRemoval_ + kComboGapMs);
    if (countdownRunning()) consider(countdownStart_ + (countdownSecondsGone_ + 1) * kSecond);
    if (!next) return std::nullopt;
    return std::max<Millis>(0, *next - now);
}

std::vector<SparkleView> BoardEffects::sparkles() const {
    std::vector<SparkleView> views;
    views.reserve(sparkles_.size());
    for (const Sparkle& sparkle : sparkles_) views.push_back({sparkle.first, sparkle.second, sparkle.step});
    return views;
}

Millis BoardEffects::countdownElapsed(Millis now) const {
    if (!countdownStarted_) return 0;
    return (countdownStopped_ ? countdownStoppedAt_ : now) - countdownStart_;
}

}  // namespace practice
