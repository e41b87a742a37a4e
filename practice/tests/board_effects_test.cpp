#include "board_effects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace practice {
namespace {

// The pair removed i-th in a test: distinct cells, so the sparkle events tell them apart.
CellPos firstOf(int i) { return {1 + i % 19, 1 + i / 19 % 11}; }
CellPos secondOf(int i) { return {1 + i % 19, 11 - i / 19 % 11}; }

// Plays the effects the way the window does: removals at the given times, and in between a wake
// whenever nextChangeIn asks for one, until `until`. Every event comes back as "@<ms> <event>".
class Timeline {
public:
    explicit Timeline(BoardEffects& effects) : effects_(effects) {}

    std::vector<std::string> play(const std::vector<Millis>& removals, Millis until) {
        std::size_t nextRemoval = 0;
        for (;;) {
            const std::optional<Millis> wait = effects_.nextChangeIn(now);
            const bool removalDue = nextRemoval < removals.size();
            Millis wake = until + 1;
            if (wait) wake = now + *wait;
            if (removalDue && removals[nextRemoval] <= wake) wake = removals[nextRemoval];
            if (wake > until) break;
            if (wake == now && !(removalDue && removals[nextRemoval] == now)) {
                ADD_FAILURE() << "asked to wake again at " << now << " with nothing due";
                break;
            }
            now = wake;
            EffectChanges changes;
            if (removalDue && removals[nextRemoval] == now) {
                effects_.pairRemoved(now, firstOf(static_cast<int>(nextRemoval)),
                                     secondOf(static_cast<int>(nextRemoval)), changes);
                ++nextRemoval;
            } else {
                effects_.advance(now, changes);
                ++wakes;
            }
            for (const std::string& event : changes.events) events.push_back("@" + std::to_string(now) + " " + event);
        }
        return events;
    }

    std::vector<std::string> events;
    int wakes = 0;

private:
    BoardEffects& effects_;
    Millis now = 0;
};

std::vector<std::string> comboEvents(const std::vector<std::string>& events) {
    std::vector<std::string> combo;
    for (const std::string& event : events) {
        if (event.find("combo") != std::string::npos) combo.push_back(event);
    }
    return combo;
}

TEST(BoardEffects, ARemovedPairSparklesFor600MsThenGoes) {
    BoardEffects effects;
    EffectChanges changes;
    effects.pairRemoved(1000, {3, 4}, {5, 4}, changes);
    EXPECT_EQ(changes.events, (std::vector<std::string>{"sparkle 3 4 5 4 start"}));
    EXPECT_EQ(changes.sparkleCells, (std::vector<CellPos>{{3, 4}, {5, 4}}));
    ASSERT_EQ(effects.sparkles().size(), 1u);
    EXPECT_EQ(effects.sparkles()[0].first, (CellPos{3, 4}));
    EXPECT_EQ(effects.sparkles()[0].step, 0);

    EffectChanges before;
    effects.advance(1599, before);
    EXPECT_TRUE(before.events.empty());
    EXPECT_EQ(effects.sparkles().size(), 1u);

    EffectChanges after;
    effects.advance(1600, after);
    EXPECT_EQ(after.events, (std::vector<std::string>{"sparkle 3 4 5 4 end"}));
    EXPECT_EQ(after.sparkleCells, (std::vector<CellPos>{{3, 4}, {5, 4}}));
    EXPECT_TRUE(effects.sparkles().empty());
    EXPECT_EQ(effects.nextChangeIn(1600), std::nullopt);
}

// Woken when it asks, the sparkles move on to a new picture at least every 50 ms, each wake
// repaints their cells, and the end comes at 600 ms.
TEST(BoardEffects, SparklesMoveOnAtLeastEvery50MsUntilTheyEnd) {
    BoardEffects effects;
    EffectChanges start;
    effects.pairRemoved(0, {7, 2}, {7, 9}, start);

    Millis now = 0;
    int step = 0;
    while (!effects.sparkles().empty()) {
        const std::optional<Millis> wait = effects.nextChangeIn(now);
        ASSERT_TRUE(wait);
        ASSERT_GT(*wait, 0) << "at " << now;
        ASSERT_LE(*wait, 50) << "at " << now;
        now += *wait;
        EffectChanges changes;
        effects.advance(now, changes);
        EXPECT_EQ(changes.sparkleCells.size(), 2u) << "at " << now;
        if (!effects.sparkles().empty()) {
            EXPECT_GT(effects.sparkles()[0].step, step) << "at " << now;
            step = effects.sparkles()[0].step;
        }
    }
    EXPECT_EQ(now, 600);
    EXPECT_GE(step, 600 / 50 - 1);
}

// Sparkles that start between two ticks move on together with the older ones: each shows its
// first picture until the next tick, then a new one on every tick.
TEST(BoardEffects, ALaterSparkleMovesOnWithTheTicksOfTheFirst) {
    BoardEffects effects;
    EffectChanges changes;
    effects.pairRemoved(0, {1, 1}, {2, 1}, changes);
    effects.pairRemoved(35, {5, 5}, {6, 5}, changes);
    Millis now = 35;
    std::vector<int> steps = {0, 0};
    while (effects.sparkles().size() == 2) {
        now += *effects.nextChangeIn(now);
        EffectChanges tick;
        effects.advance(now, tick);
        if (effects.sparkles().size() < 2) break;
        EXPECT_EQ(tick.sparkleCells.size(), 4u) << "at " << now;
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(effects.sparkles()[i].step, steps[i] + 1) << "sparkle " << i << " at " << now;
            steps[i] = effects.sparkles()[i].step;
        }
    }
    EXPECT_EQ(now, 600);
}

// A late wake shows the picture that belongs to the time, not the next one in turn.
TEST(BoardEffects, ALateWakeJumpsToTheStepOfItsTime) {
    BoardEffects effects;
    EffectChanges changes;
    effects.pairRemoved(0, {1, 1}, {2, 1}, changes);
    effects.advance(250, changes);
    EXPECT_EQ(effects.sparkles()[0].step, 250 / BoardEffects::kSparkleStepMs);
}

struct ComboCase {
    const char* name;
    std::vector<Millis> removals;
    std::vector<std::string> comboEvents;
    int comboAfterLast;  // what the picture shows right after the last removal
};

TEST(BoardEffects, AComboShowsFromTheSecondRemovalWithinASecondUntilASecondAfterTheLast) {
    const ComboCase cases[] = {
        {"one removal", {0}, {}, 0},
        {"two within a second", {0, 999}, {"@999 combo start", "@1999 combo end"}, 2},
        {"exactly a second apart is no run", {0, 1000}, {}, 0},
        {"a run of four", {0, 500, 1400, 2300}, {"@500 combo start", "@3300 combo end"}, 4},
        {"two runs", {0, 500, 2000, 2100}, {"@500 combo start", "@1500 combo end", "@2100 combo start", "@3100 combo end"},
         2},
        {"a run broken, then one removal", {0, 300, 5000}, {"@300 combo start", "@1300 combo end"}, 0},
    };
    for (const ComboCase& c : cases) {
        BoardEffects effects;
        Timeline timeline(effects);
        timeline.play(c.removals, c.removals.back());
        EXPECT_EQ(effects.combo(), c.comboAfterLast) << c.name;
        timeline.play({}, 100000);
        EXPECT_EQ(comboEvents(timeline.events), c.comboEvents) << c.name;
        EXPECT_EQ(effects.combo(), 0) << c.name;
    }
}

// A solver removes the whole board in a few milliseconds: every pair sparkles on its own, one
// combo counts them all, everything ends, and then nothing is scheduled any more.
TEST(BoardEffects, ABurstOf88RemovalsGivesEveryPairItsSparklesAndOneCombo) {
    std::vector<Millis> removals;
    for (int i = 0; i < 88; ++i) removals.push_back(i / 8);  // eight per millisecond
    BoardEffects effects;
    Timeline timeline(effects);
    timeline.play(removals, removals.back());
    EXPECT_EQ(effects.sparkles().size(), 88u);
    EXPECT_EQ(effects.combo(), 88);

    timeline.play({}, 100000);
    int starts = 0;
    int ends = 0;
    for (const std::string& event : timeline.events) {
        starts += event.find(" start") != std::string::npos && event.find("sparkle") != std::string::npos;
        ends += event.find(" end") != std::string::npos && event.find("sparkle") != std::string::npos;
    }
    EXPECT_EQ(starts, 88);
    EXPECT_EQ(ends, 88);
    EXPECT_EQ(comboEvents(timeline.events), (std::vector<std::string>{"@0 combo start", "@1010 combo end"}));
    EXPECT_EQ(timeline.events.back(), "@1010 combo end");
    EXPECT_LE(timeline.wakes, 20) << "the sparkles of one burst move on together";
    for (const std::string& event : timeline.events) {
        if (event.find("sparkle") != std::string::npos && event.find(" end") != std::string::npos) {
            const Millis at = std::stoll(event.substr(1));
            EXPECT_GE(at, 600) << event;
            EXPECT_LE(at, 640) << event;
        }
    }
    EXPECT_EQ(effects.nextChangeIn(100000), std::nullopt);
}

TEST(BoardEffects, TheCountdownWaitsForTheFirstClickThenMovesOnceASecond) {
    BoardEffects effects(300);
    EXPECT_EQ(effects.nextChangeIn(0), std::nullopt) << "still before the first click";
    EXPECT_EQ(effects.countdownLeft(), 300);

    effects.startCountdown(500);
    effects.startCountdown(900);  // later clicks do not restart it
    std::vector<Millis> moves;
    int shown = effects.countdownLeft();
    for (Millis now = 500; now <= 5600; now += 7) {
        EffectChanges changes;
        effects.advance(now, changes);
        EXPECT_EQ(changes.countdown, effects.countdownLeft() != shown) << "at " << now;
        if (changes.countdown) moves.push_back(now);
        shown = effects.countdownLeft();
    }
    ASSERT_EQ(moves.size(), 5u);
    for (std::size_t i = 1; i < moves.size(); ++i) EXPECT_GE(moves[i] - moves[i - 1], 1000);
    EXPECT_EQ(effects.countdownLeft(), 295);
    EXPECT_EQ(effects.nextChangeIn(5600), 6500 - 5600);
}

TEST(BoardEffects, TheCountdownStopsAtZeroAndWhenSolved) {
    BoardEffects running(3);
    running.startCountdown(0);
    EffectChanges changes;
    running.advance(2999, changes);
    EXPECT_EQ(running.countdownLeft(), 1);
    running.advance(60000, changes);
    EXPECT_EQ(running.countdownLeft(), 0);
    EXPECT_EQ(running.nextChangeIn(60000), std::nullopt);

    BoardEffects solved(300);
    solved.startCountdown(0);
    solved.stopCountdown(2500, changes);
    EXPECT_EQ(solved.countdownLeft(), 298);
    EXPECT_EQ(solved.nextChangeIn(2500), std::nullopt);
    solved.advance(60000, changes);
    EXPECT_EQ(solved.countdownLeft(), 298);
    EXPECT_EQ(solved.countdownElapsed(60000), 2500);
}

TEST(BoardEffects, ANewGameEndsWhatIsShownAndStillsTheCountdown) {
    BoardEffects effects(300);
    effects.startCountdown(0);
    EffectChanges changes;
    effects.pairRemoved(4000, {1, 1}, {2, 1}, changes);
    effects.pairRemoved(4100, {3, 1}, {4, 1}, changes);

    EffectChanges reset;
    effects.reset(reset);
    EXPECT_EQ(reset.events,
              (std::vector<std::string>{"sparkle 1 1 2 1 end", "sparkle 3 1 4 1 end", "combo end"}));
    EXPECT_TRUE(reset.combo);
    EXPECT_TRUE(reset.countdown);
    EXPECT_TRUE(effects.sparkles().empty());
    EXPECT_EQ(effects.combo(), 0);
    EXPECT_EQ(effects.countdownLeft(), 300);
    EXPECT_EQ(effects.nextChangeIn(4200), std::nullopt);
}

}  // namespace
}  // namespace practice
