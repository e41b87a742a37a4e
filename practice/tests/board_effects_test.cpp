/*
 * Tests the timing of BoardEffects: the puffs and lightning of each removed pair, the combo run,
 * and the countdown. The Timeline helper drives the effects the way the window does. It calls
 * pairRemoved at given times and advance at each wake that nextChangeIn asks for, and it stamps
 * every reported event with its time. The tests check which events come at which moments, which
 * frame or step is shown, that later drawings share the ticks of earlier ones, and that reset ends
 * everything at once.
 */
#include "board_effects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace practice {
namespace {

// The pair removed i-th in a test: distinct cells, so the events tell them apart.
RemovedPair pairOf(int i) { return {{1 + i % 19, 1 + i / 19 % 11}, {1 + i % 19, 11 - i / 19 % 11}, {}}; }

// True when both fragments occur anywhere in the event, in any order; the burst test uses it to
// count starts and ends by kind.
bool mentions(const std::string& event, const char* kind, const char* phase) {
    return event.find(kind) != std::string::npos && event.find(phase) != std::string::npos;
}

// Plays the effects the way the window does: removals at the given times, and in between a wake
// whenever nextChangeIn asks for one, until `until`. Every event comes back as "@<ms> <event>".
class Timeline {
public:
    explicit Timeline(BoardEffects& effects) : effects_(effects) {}

    // Each pass wakes at the earlier of the asked wake and the next removal, and does exactly one
    // thing there: a removal, or else an advance. After a removal, nextChangeIn is asked again, so
    // an advance due at the same moment still runs on the next pass. The returned list holds the
    // events of every earlier play call as well.
    std::vector<std::string> play(const std::vector<Millis>& removals, Millis until) {
        std::size_t nextRemoval = 0;
        for (;;) {
            const std::optional<Millis> wait = effects_.nextChangeIn(now);
            const bool removalDue = nextRemoval < removals.size();
            // One past `until` stands for "nothing due", so the loop ends when neither a wait nor
            // a removal is left.
            Millis wake = until + 1;
            if (wait) wake = now + *wait;
            // `<=` lets a removal win a tie with a wake; the wake is taken on the next pass.
            if (removalDue && removals[nextRemoval] <= wake) wake = removals[nextRemoval];
            if (wake > until) break;
            // A zero wait with no removal at `now` would repeat forever, so it fails the test
            // instead. Several removals in the same millisecond are allowed.
            if (wake == now && !(removalDue && removals[nextRemoval] == now)) {
                ADD_FAILURE() << "asked to wake again at " << now << " with nothing due";
                break;
            }
            now = wake;
            EffectChanges changes;
            if (removalDue && removals[nextRemoval] == now) {
                effects_.pairRemoved(now, pairOf(static_cast<int>(nextRemoval)), changes);
                ++nextRemoval;
            } else {
                effects_.advance(now, changes);
                // Only advance calls count as wakes; the burst test bounds them.
                ++wakes;
            }
            for (const std::string& event : changes.events) events.push_back("@" + std::to_string(now) + " " + event);
        }
        return events;
    }

    // Kept across play calls, so a second play adds to the first one's events.
    std::vector<std::string> events;
    int wakes = 0;

private:
    BoardEffects& effects_;
    // Carries over between play calls, so the second play goes on from the last removal's time.
    Millis now = 0;
};

// Keeps the combo start and end lines, in the order they happened.
std::vector<std::string> comboEvents(const std::vector<std::string>& events) {
    std::vector<std::string> combo;
    for (const std::string& event : events) {
        if (event.find("combo") != std::string::npos) combo.push_back(event);
    }
    return combo;
}

TEST(BoardEffects, ARemovalShowsPuffsFor400MsAndItsLightningFor600Ms) {
    BoardEffects effects;
    EffectChanges changes;
    // The third part is the path; here it is the one empty cell between the two tiles.
    effects.pairRemoved(1000, {{3, 4}, {5, 4}, {{4, 4}}}, changes);
    EXPECT_EQ(changes.events, (std::vector<std::string>{"lightning 3 4 5 4 start"}));
    // The repainted cells are the two tiles first, then the path.
    EXPECT_EQ(changes.drawnCells, (std::vector<CellPos>{{3, 4}, {5, 4}, {4, 4}}));
    ASSERT_EQ(effects.lightnings().size(), 1u);
    EXPECT_EQ(effects.lightnings()[0].path, (std::vector<CellPos>{{4, 4}}));
    ASSERT_EQ(effects.puffs().size(), 2u);
    EXPECT_EQ(effects.puffs()[1].cell, (CellPos{5, 4}));

    // Checked in order against the same effects. Puffs end at 1000 + 400 and the lightning at 1000
    // + 600, and nothing changes a millisecond before either.
    const struct {
        Millis at;
        std::vector<std::string> events;
        std::size_t puffs;
        std::size_t lightnings;
    } moments[] = {
        {1399, {}, 2, 1},
        {1400, {"puff 3 4 end", "puff 5 4 end"}, 0, 1},
        {1599, {}, 0, 1},
        {1600, {"lightning 3 4 5 4 end"}, 0, 0},
    };
    for (const auto& m : moments) {
        EffectChanges later;
        effects.advance(m.at, later);
        EXPECT_EQ(later.events, m.events) << "at " << m.at;
        EXPECT_EQ(effects.puffs().size(), m.puffs) << "at " << m.at;
        EXPECT_EQ(effects.lightnings().size(), m.lightnings) << "at " << m.at;
    }
    // Once the lightning ends, nothing is left to draw and no further wake is asked for.
    EXPECT_FALSE(effects.drawing());
    EXPECT_EQ(effects.nextChangeIn(1600), std::nullopt);
}

// Woken when it asks, the puffs show ten frames, one every 40 ms, and the lightning changes its
// picture only every 200 ms, holding still in between; every wake repaints the changed cells.
TEST(BoardEffects, PuffsMoveOnEveryTickAndTheLightningEvery200Ms) {
    BoardEffects effects;
    EffectChanges start;
    // A vertical pair two cells apart, so the path holds the two cells between them.
    effects.pairRemoved(0, {{7, 2}, {7, 5}, {{7, 3}, {7, 4}}}, start);

    Millis now = 0;
    // Frame 0 is the frame shown right at the removal, before any wake.
    std::vector<int> frames{0};
    std::vector<Millis> lightningChanges;
    int step = 0;
    while (effects.drawing()) {
        const std::optional<Millis> wait = effects.nextChangeIn(now);
        ASSERT_TRUE(wait);
        ASSERT_GT(*wait, 0) << "at " << now;
        now += *wait;
        EffectChanges changes;
        effects.advance(now, changes);
        EXPECT_FALSE(changes.drawnCells.empty()) << "woken at " << now << " for nothing";
        // One frame is recorded per wake while the puff lives. Ten frames, 0 to 9, at 0, 40, ...,
        // 360 mean the puff ends at 400.
        if (!effects.puffs().empty()) frames.push_back(effects.puffs()[0].frame);
        if (!effects.lightnings().empty() && effects.lightnings()[0].step != step) {
            lightningChanges.push_back(now);
            step = effects.lightnings()[0].step;
        }
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(lightningChanges, (std::vector<Millis>{200, 400}));
    // The last wake is the lightning's end: three steps of 200 ms.
    EXPECT_EQ(now, 600);
}

// Removals that start between two ticks move on together with the older ones: each shows its
// first picture until the next tick, then moves on with them; each ends on a tick.
TEST(BoardEffects, ALaterRemovalMovesOnWithTheTicksOfTheFirst) {
    BoardEffects effects;
    EffectChanges changes;
    effects.pairRemoved(0, pairOf(0), changes);
    // The second pair comes 35 ms later, between the ticks at 0 and 40.
    effects.pairRemoved(35, pairOf(1), changes);
    Millis now = 35;
    std::vector<std::string> ends;
    while (effects.drawing()) {
        // Dereferenced without a check: while anything is drawn, a wake must be asked for.
        now += *effects.nextChangeIn(now);
        EffectChanges tick;
        effects.advance(now, tick);
        EXPECT_EQ(now % BoardEffects::kTickMs, 0) << "a wake off the ticks";
        for (const std::string& event : tick.events) ends.push_back("@" + std::to_string(now) + " " + event);
        if (now == 40) {
            EXPECT_EQ(effects.puffs()[0].frame, 1);
            EXPECT_EQ(effects.puffs()[2].frame, 1) << "the later puff moves on at the first's tick";
        }
        if (now == 200) {
            EXPECT_EQ(effects.lightnings()[0].step, 1);
            EXPECT_EQ(effects.lightnings()[1].step, 1) << "the later lightning changes with the first";
        }
    }
    // The later puffs also end at 400, on the first's tick. The later lightning would end at 35 +
    // 600 = 635, and it ends at the next tick, 640.
    EXPECT_EQ(ends, (std::vector<std::string>{"@400 puff 1 1 end", "@400 puff 1 11 end", "@400 puff 2 1 end",
                                              "@400 puff 2 11 end", "@600 lightning 1 1 1 11 end",
                                              "@640 lightning 2 1 2 11 end"}));
}

// A late wake shows the pictures that belong to the time, not the next ones in turn.
TEST(BoardEffects, ALateWakeJumpsToThePicturesOfItsTime) {
    BoardEffects effects;
    EffectChanges changes;
    effects.pairRemoved(0, pairOf(0), changes);
    effects.advance(250, changes);
    // Woken at 250 only, the puff shows frame 250 / 40 = 6 and the lightning step 250 / 200 = 1,
    // skipping the frames in between.
    EXPECT_EQ(effects.puffs()[0].frame, 250 / BoardEffects::kTickMs);
    EXPECT_EQ(effects.lightnings()[0].step, 250 / BoardEffects::kLightningStepMs);
}

struct ComboCase {
    const char* name;
    std::vector<Millis> removals;
    std::vector<std::string> comboEvents;
    int comboAfterLast;  // what the picture shows right after the last removal
};

// A gap below 1000 ms between removals keeps a run going, and the combo starts at the run's second
// removal and ends 1000 ms after its last. For example, 0, 500, 1400, 2300 has gaps of 500, 900
// and 900, so it counts 4 and ends at 3300. A gap of exactly 1000 ms starts no run.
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
        // Played only up to the last removal, so combo() is read before any later wake can end the
        // run.
        timeline.play(c.removals, c.removals.back());
        EXPECT_EQ(effects.combo(), c.comboAfterLast) << c.name;
        // The second play drains everything left; comboEvents then sees the events of both plays.
        timeline.play({}, 100000);
        EXPECT_EQ(comboEvents(timeline.events), c.comboEvents) << c.name;
        EXPECT_EQ(effects.combo(), 0) << c.name;
    }
}

// A solver removes the whole board in a few milliseconds: every pair gets its own lightning and
// puffs, one combo counts them all, everything ends, and then nothing is scheduled any more.
TEST(BoardEffects, ABurstOf88RemovalsGivesEveryPairItsDrawingsAndOneCombo) {
    std::vector<Millis> removals;
    // Times 0 to 10 ms, eight removals per millisecond.
    for (int i = 0; i < 88; ++i) removals.push_back(i / 8);  // eight per millisecond
    BoardEffects effects;
    Timeline timeline(effects);
    // Nothing ends before 400 ms, so after the last removal at 10 every pair's drawings are still
    // live.
    timeline.play(removals, removals.back());
    EXPECT_EQ(effects.lightnings().size(), 88u);
    EXPECT_EQ(effects.puffs().size(), 176u);
    EXPECT_EQ(effects.combo(), 88);

    timeline.play({}, 100000);
    int starts = 0;
    int ends = 0;
    int puffEnds = 0;
    for (const std::string& event : timeline.events) {
        starts += mentions(event, "lightning", " start");
        ends += mentions(event, "lightning", " end");
        puffEnds += mentions(event, "puff", " end");
    }
    EXPECT_EQ(starts, 88);
    EXPECT_EQ(ends, 88);
    EXPECT_EQ(puffEnds, 176);
    // Gaps of 0 or 1 ms keep one run, so there is one start at the first removal's ms and one end
    // at 10 + 1000.
    EXPECT_EQ(comboEvents(timeline.events), (std::vector<std::string>{"@0 combo start", "@1010 combo end"}));
    EXPECT_EQ(timeline.events.back(), "@1010 combo end");
    EXPECT_LE(timeline.wakes, 20) << "the drawings of one burst move on together";
    for (const std::string& event : timeline.events) {
        if (mentions(event, "lightning", " end")) {
            // Parses the time after the "@"; stoll stops at the space.
            const Millis at = std::stoll(event.substr(1));
            // A lightning that starts at 0 ends at 600. One that starts later in the burst ends at
            // the next 40 ms tick, 640.
            EXPECT_GE(at, 600) << event;
            EXPECT_LE(at, 640) << event;
        }
    }
    EXPECT_EQ(effects.nextChangeIn(100000), std::nullopt);
}

TEST(BoardEffects, TheCountdownWaitsForTheFirstClickThenMovesOnceASecond) {
    // The countdown counts 300 seconds.
    BoardEffects effects(300);
    EXPECT_EQ(effects.nextChangeIn(0), std::nullopt) << "still before the first click";
    EXPECT_EQ(effects.countdownLeft(), 300);

    effects.startCountdown(500);
    // Only the first start counts, so the seconds are measured from 500.
    effects.startCountdown(900);  // later clicks do not restart it
    std::vector<Millis> moves;
    int shown = effects.countdownLeft();
    for (Millis now = 500; now <= 5600; now += 7) {
        EffectChanges changes;
        effects.advance(now, changes);
        // The countdown flag is set exactly on the advances where the shown seconds change.
        EXPECT_EQ(changes.countdown, effects.countdownLeft() != shown) << "at " << now;
        if (changes.countdown) moves.push_back(now);
        shown = effects.countdownLeft();
    }
    ASSERT_EQ(moves.size(), 5u);
    for (std::size_t i = 1; i < moves.size(); ++i) EXPECT_GE(moves[i] - moves[i - 1], 1000);
    EXPECT_EQ(effects.countdownLeft(), 295);
    // The next move is due 6 s after the start at 500, at 6500.
    EXPECT_EQ(effects.nextChangeIn(5600), 6500 - 5600);
}

TEST(BoardEffects, TheCountdownStopsAtZeroAndWhenSolved) {
    BoardEffects running(3);
    running.startCountdown(0);
    EffectChanges changes;
    running.advance(2999, changes);
    // At 2999 only two whole seconds have passed, so 1 of 3 is left.
    EXPECT_EQ(running.countdownLeft(), 1);
    // Far past the end, the count stops at 0 and asks for no more wakes.
    running.advance(60000, changes);
    EXPECT_EQ(running.countdownLeft(), 0);
    EXPECT_EQ(running.nextChangeIn(60000), std::nullopt);

    BoardEffects solved(300);
    solved.startCountdown(0);
    solved.stopCountdown(2500, changes);
    // Stopped at 2500, two whole seconds have passed, and the count freezes at 298.
    EXPECT_EQ(solved.countdownLeft(), 298);
    EXPECT_EQ(solved.nextChangeIn(2500), std::nullopt);
    solved.advance(60000, changes);
    EXPECT_EQ(solved.countdownLeft(), 298);
    // The elapsed time stays at the stopping moment, whatever the later time asked about.
    EXPECT_EQ(solved.countdownElapsed(60000), 2500);
}

TEST(BoardEffects, ANewGameEndsWhatIsShownAndStillsTheCountdown) {
    BoardEffects effects(300);
    effects.startCountdown(0);
    EffectChanges changes;
    effects.pairRemoved(4000, {{1, 1}, {2, 1}, {}}, changes);
    // A second removal 100 ms later, so a combo is running when the reset comes.
    effects.pairRemoved(4100, {{3, 1}, {5, 1}, {{4, 1}}}, changes);

    EffectChanges reset;
    effects.reset(reset);
    // Each pair's two puffs end, then its lightning, in removal order, and the combo ends last.
    EXPECT_EQ(reset.events,
              (std::vector<std::string>{"puff 1 1 end", "puff 2 1 end", "lightning 1 1 2 1 end", "puff 3 1 end",
                                        "puff 5 1 end", "lightning 3 1 5 1 end", "combo end"}));
    // Each drawn cell appears once: each pair's tiles, then its path cell.
    EXPECT_EQ(reset.drawnCells, (std::vector<CellPos>{{1, 1}, {2, 1}, {3, 1}, {5, 1}, {4, 1}}));
    EXPECT_TRUE(reset.combo);
    EXPECT_TRUE(reset.countdown);
    EXPECT_FALSE(effects.drawing());
    EXPECT_EQ(effects.combo(), 0);
    // The countdown is back to its full length and stopped again.
    EXPECT_EQ(effects.countdownLeft(), 300);
    EXPECT_EQ(effects.nextChangeIn(4200), std::nullopt);
}

}  // namespace
}  // namespace practice
