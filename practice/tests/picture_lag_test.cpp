/*
 * Tests PictureLag, which delays removed pairs on the shown grid so that successive removals reach
 * the picture at least the lag apart. pairRemoved queues a pair, takeDue hands over the pairs now
 * due and reports when a queue that had waited has drained, nextRevealIn says how long to sleep,
 * and reset loads a new board and drops the queue. play drives these calls on a simulated clock,
 * waking at each removal and at each time the lag asks for.
 */
#include "picture_lag.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace practice {
namespace {

// The i-th pair of a test: two tiles of row i + 1, in columns 1 and 2.
RemovedPair pairOf(int i) { return {{1, i + 1}, {2, i + 1}, {}}; }

// Row r holds type r in columns 1 and 2, so each test pair is distinct and removing every row
// leaves an empty grid.
Grid fullRows(int rows) {
    Grid grid;
    for (int row = 1; row <= rows; ++row) {
        grid.set({1, row}, row);
        grid.set({2, row}, row);
    }
    return grid;
}

struct Played {
    std::vector<Millis> shownAt;    // when each removal reached the picture
    std::vector<Millis> caughtUpAt;
};

// Removes pair i at removals[i] and wakes whenever the lag asks, until nothing waits.
Played play(PictureLag& lag, const std::vector<Millis>& removals) {
    Played played;
    std::size_t next = 0;
    // The clock starts at the first removal; removal times must be in rising order for the loop to
    // reach each one.
    Millis now = removals.front();
    for (;;) {
        while (next < removals.size() && removals[next] == now) lag.pairRemoved(now, pairOf(static_cast<int>(next++)));
        const Reveals taken = lag.takeDue(now);
        for (std::size_t i = 0; i < taken.reveals.size(); ++i) played.shownAt.push_back(now);
        if (taken.caughtUp) played.caughtUpAt.push_back(now);
        const std::optional<Millis> wait = lag.nextRevealIn(now);
        // A wait of zero right after takeDue would mean a due pair was held back, and the loop
        // would never advance, so it is recorded as a failure.
        if (wait && *wait == 0) {
            ADD_FAILURE() << "asked to wake again at " << now;
            break;
        }
        std::optional<Millis> wake;
        if (wait) wake = now + *wait;
        // The loop wakes at the next removal when that comes before the next reveal.
        if (next < removals.size() && (!wake || removals[next] < *wake)) wake = removals[next];
        // The loop stops when no reveal waits and no removals are left.
        if (!wake) break;
        now = *wake;
    }
    return played;
}

TEST(PictureLag, ShowsRemovalsOneAfterAnotherTheLagApart) {
    const struct {
        const char* name;
        Millis lag;
        std::vector<Millis> removals;
        std::vector<Millis> shownAt;
        std::vector<Millis> caughtUpAt;
    } cases[] = {
        {"no lag: each at once", 0, {0, 0, 0, 5}, {0, 0, 0, 5}, {}},
        {"a lone removal: at once", 100, {0}, {0}, {}},
        {"a burst: the first at once, then one per lag", 100, {0, 0, 0, 1}, {0, 100, 200, 300}, {300}},
        {"apart by more than the lag: each at once", 100, {0, 100, 350}, {0, 100, 350}, {}},
        {"nothing waits, but the last came too recently", 100, {0, 40}, {0, 100}, {100}},
        {"two bursts, each caught up", 100, {0, 0, 1000, 1000}, {0, 100, 1000, 1100}, {100, 1100}},
        {"a removal while others wait takes its turn", 100, {0, 0, 0, 150}, {0, 100, 200, 300}, {300}},
        {"one the lag after a drained queue", 100, {0, 0, 150}, {0, 100, 200}, {100, 200}},
    };
    // For example, in "a burst" with a lag of 100, removals at 0, 0, 0 and 1 show at 0, 100, 200
    // and 300, and caught-up is reported at 300. A lone removal shows at once and reports nothing,
    // because nothing waited.
    for (const auto& c : cases) {
        PictureLag lag(c.lag);
        lag.reset(fullRows(static_cast<int>(c.removals.size())));
        const Played played = play(lag, c.removals);
        EXPECT_EQ(played.shownAt, c.shownAt) << c.name;
        EXPECT_EQ(played.caughtUpAt, c.caughtUpAt) << c.name;
        EXPECT_TRUE(lag.caughtUp()) << c.name;
        // Every pair was revealed, so the shown grid ends empty.
        EXPECT_EQ(lag.shown(), Grid{}) << c.name;
    }
}

TEST(PictureLag, TheShownGridKeepsATileUntilItsRemovalIsDue) {
    PictureLag lag(100);
    const Grid board = fullRows(2);
    lag.reset(board);
    lag.pairRemoved(0, pairOf(0));
    lag.pairRemoved(0, pairOf(1));

    const Reveals first = lag.takeDue(0);
    ASSERT_EQ(first.reveals.size(), 1u);
    EXPECT_EQ(first.reveals[0].pair.first, (CellPos{1, 1}));
    EXPECT_EQ(first.reveals[0].due, 0);
    EXPECT_FALSE(first.caughtUp);
    EXPECT_TRUE(lag.shown().isEmpty({1, 1}));
    EXPECT_EQ(lag.shown().at({1, 2}), 2) << "the second pair is still drawn";
    EXPECT_FALSE(lag.caughtUp());
    // The next reveal is due at 100, so a look at 30 must wait 70.
    EXPECT_EQ(lag.nextRevealIn(30), 70);

    EXPECT_TRUE(lag.takeDue(99).reveals.empty());
    EXPECT_EQ(lag.shown().at({2, 2}), 2);

    // A late look hands the removal over with the time it was due.
    const Reveals second = lag.takeDue(130);
    ASSERT_EQ(second.reveals.size(), 1u);
    // The reveal carries the time it was due, 100, not the time of the late look, 130.
    EXPECT_EQ(second.reveals[0].due, 100);
    EXPECT_TRUE(second.caughtUp);
    EXPECT_EQ(lag.shown(), Grid{});
    EXPECT_EQ(lag.nextRevealIn(130), std::nullopt);
}

TEST(PictureLag, ANewGameShowsItsBoardAndDropsWhatWaited) {
    PictureLag lag(100);
    lag.reset(fullRows(3));
    for (int i = 0; i < 3; ++i) lag.pairRemoved(0, pairOf(i));
    lag.takeDue(0);

    const Grid next = fullRows(1);
    // Reset replaces the board and drops the two queued pairs.
    lag.reset(next);
    EXPECT_EQ(lag.shown(), next);
    EXPECT_TRUE(lag.caughtUp());
    EXPECT_EQ(lag.nextRevealIn(0), std::nullopt);
    lag.pairRemoved(10, pairOf(0));
    EXPECT_EQ(lag.takeDue(10).reveals.size(), 1u) << "the new game's first removal shows at once";
}

}  // namespace
}  // namespace practice
