/*
 * Tests the event log: each line is written with the clock's stamp and can be read back right away
 * by another stream, a board is logged as a header and eleven rows, and each event helper has its
 * exact text. A log with no file writes nothing. Each fixture test gets its own temporary file,
 * and the file is deleted afterwards.
 */
#include "event_log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace practice {
namespace {

// A log file of its own per test; read back through a separate stream, as another process would.
class EventLogTest : public ::testing::Test {
protected:
    EventLogTest() {
        // The steady clock's count makes the file name differ from one test to the next.
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path = std::filesystem::temp_directory_path() / ("practice_event_log_" + std::to_string(stamp) + ".log");
    }
    ~EventLogTest() override { std::filesystem::remove(path); }

    // Binary mode, so the log's "\n" reaches the file untranslated.
    std::FILE* open() { return std::fopen(path.string().c_str(), "wb"); }

    // Read while the log still holds the file open, so the test sees only what has already been
    // written out.
    std::string readBack() const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path path;
};

TEST_F(EventLogTest, EveryLineIsTimeStampedAndReadableAtOnce) {
    long long now = 1700000000123;
    // The clock goes up by one on each call, so consecutive lines get consecutive stamps.
    EventLog log(open(), [&now] { return now++; });
    log.write("click 29 197 1 1");
    EXPECT_EQ(readBack(), "1700000000123 click 29 197 1 1\n");
    log.write("remove 1 1 2 1 left=174");
    EXPECT_EQ(readBack(), "1700000000123 click 29 197 1 1\n1700000000124 remove 1 1 2 1 left=174\n");
}

TEST_F(EventLogTest, BoardIsAHeaderAndElevenRows) {
    EventLog log(open(), [] { return 5; });
    Grid grid;
    grid.set({1, 1}, 3);
    grid.set({19, 11}, 12);
    log.writeBoard(grid);

    // Every line, the header included, carries the stamp; each row line gives its row number, then
    // 19 types.
    std::string expected = "5 board\n5 row 1 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
    for (int row = 2; row <= 10; ++row)
        expected += "5 row " + std::to_string(row) + " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
    expected += "5 row 11 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 12\n";
    EXPECT_EQ(readBack(), expected);
}

// The lines tests read the game by: each event's exact text.
TEST(EventLog, EventTexts) {
    Grid grid;
    grid.set({1, 1}, 3);
    grid.set({4, 2}, 3);
    grid.set({19, 11}, 12);
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {startEvent(grid), "start types=2 tiles=3"},
        {clickEvent(29, 197, CellPos{1, 1}), "click 29 197 1 1"},
        {clickEvent(5, 20, std::nullopt), "click 5 20 0 0"},
        {selectEvent({19, 11}), "select 19 11"},
        {removeEvent({1, 1}, {4, 2}, 174), "remove 1 1 4 2 left=174"},
        {lightningEvent({1, 1}, {4, 2}, true), "lightning 1 1 4 2 start"},
        {lightningEvent({12, 10}, {4, 2}, false), "lightning 12 10 4 2 end"},
        {puffEndEvent({19, 3}), "puff 19 3 end"},
        {pictureCaughtUpEvent(), "picture caught up"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(EventLog, WithoutAFileWritesNothing) {
    EventLog log;
    log.write("start types=1 tiles=2");
    EXPECT_FALSE(log.isOpen());
}

}  // namespace
}  // namespace practice
