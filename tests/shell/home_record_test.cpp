// The record of the last Home: what a player's diagnostic report is made of.
// The game is the twin in memory; the record must say what the program saw
// (the window, each read's cells) and did (each burst's pairs, how it ended,
// the answer), and nothing of it may be gathered before the first tick.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake/fake_code_page.h"
#include "fake/fake_game.h"
#include "platform/utf16.h"
#include "platform/win32_values.h"
#include "reader/capture.h"
#include "report/home_record.h"
#include "shell/home_answer.h"
#include "shell/home_recorder.h"
#include "shell/home_watch.h"
#include "shell/hotkey.h"
#include "shell/main_window.h"
#include "shell/window_events.h"
#include "shell_test_support.h"
#include "support/burst_clicks.h"
#include "support/home_timers.h"
#include "support/twin_boards.h"

namespace morvish {
namespace {

using practice::Grid;

constexpr std::int32_t kHome = 33001;
constexpr int kStepLimit = 2000;

using synthetic::pairsInRows;

class HomeRecordTest : public shell_test::ShellTest {
public:
    HomeRecordTest() {
        state.programDirectory = shell_test::kProgramDirectory;
        initProcessState(state);
        EXPECT_TRUE(createMainWindow(state));
    }

    fake::FakeGame& addGame(const Grid& layout) {
        game.emplace(platform, layout);
        return *game;
    }

    void pressHome() { feedbackLabelProcedure(state, state.main.label, kHotkeyFeedbackMessage, kHome, 0); }

    void listGameProcess(std::uint32_t processId, const std::u16string& exe) {
        ProcessEntry process;
        process.processId = processId;
        const std::string name = fake::toAnsi(exe, "CP936");
        name.copy(process.exeFile, sizeof process.exeFile - 1);
        platform.processes.push_back(process);
    }

    void runHomeToItsEnd() {
        const synthetic::HomeTimersRun run =
            synthetic::runHomeTimers(state, platform, game ? &*game : nullptr, kStepLimit);
        ASSERT_TRUE(run.ended) << "the Home does not end";
    }

    std::vector<synthetic::Click> postedClicks() const { return synthetic::leftButtonPresses(platform.posted); }

    std::optional<fake::FakeGame> game;
};

// The record's pairs as the clicks they stand for, in order.
std::vector<synthetic::Click> clicksOf(const HomeRecord& record) {
    std::vector<synthetic::Click> clicks;
    for (const RecordedBurst& burst : record.bursts) {
        for (const ClickedPair& pair : burst.pairs) {
            clicks.push_back({record.window.handle, pair.firstPoint.x, pair.firstPoint.y});
            clicks.push_back({record.window.handle, pair.secondPoint.x, pair.secondPoint.y});
            EXPECT_EQ(pair.firstPoint.x, 31 * pair.first.column - 2);
            EXPECT_EQ(pair.secondPoint.y, 34 * pair.second.row + 163);
        }
    }
    return clicks;
}

// Whether the cells as numbered split the board as the game's own grid does:
// empty where it is empty, one number per kind.
void expectPartitionOf(const RecordedCells& cells, const Grid& grid) {
    std::map<int, int> numberOfKind;
    std::map<int, int> kindOfNumber;
    for (int row = 1; row <= practice::kRows; ++row) {
        for (int column = 1; column <= practice::kColumns; ++column) {
            const int kind = grid.at({column, row});
            const int number = cells[static_cast<std::size_t>(flatIndex(column, row) - 1)];
            SCOPED_TRACE(testing::Message() << "cell (" << column << ", " << row << ")");
            if (kind == 0) {
                EXPECT_EQ(number, 0);
                continue;
            }
            ASSERT_GT(number, 0);
            EXPECT_EQ(numberOfKind.emplace(kind, number).first->second, number);
            EXPECT_EQ(kindOfNumber.emplace(number, kind).first->second, kind);
        }
    }
}

TEST_F(HomeRecordTest, AHomeThatClearsInOneBurst) {
    fake::FakeGame& theGame = addGame(pairsInRows(30));
    const Grid before = theGame.grid();
    // A program and a class named in GBK, as Windows gives them to the ANSI calls.
    platform.window(theGame.window()).processId = 4242;
    platform.window(theGame.window()).className = fake::toAnsi(u"游戏窗口", "CP936");
    listGameProcess(4242, u"连连看.exe");
    platform.tickCount = 5000;
    pressHome();
    runHomeToItsEnd();

    const HomeRecord& record = state.record;
    ASSERT_TRUE(record.present);
    EXPECT_TRUE(record.gameFound);
    EXPECT_EQ(record.window.handle, theGame.window());
    EXPECT_EQ(record.window.title, "连连看角色");
    EXPECT_EQ(record.window.className, "游戏窗口");
    EXPECT_EQ(record.window.executable, "连连看.exe");
    EXPECT_EQ(record.window.clientOrigin.x, 100);
    EXPECT_EQ(record.window.clientOrigin.y, 50);
    EXPECT_EQ(record.window.windowRect.right - record.window.windowRect.left, 800);
    EXPECT_EQ(record.window.clientRect.bottom, 600);
    EXPECT_FALSE(record.window.iconic);

    ASSERT_EQ(record.reads.size(), 1u);
    EXPECT_EQ(record.reads[0].outcome, ReadOutcome::Board);
    expectPartitionOf(record.reads[0].cells, before);
    EXPECT_EQ(record.emptyTemplate, state.reader.emptyTemplate);
    EXPECT_FALSE(record.emptyTemplate.empty());

    ASSERT_EQ(record.bursts.size(), 1u);
    EXPECT_EQ(record.bursts[0].end, RecordedBurstEnd::Cleared);
    EXPECT_EQ(clicksOf(record), postedClicks());
    EXPECT_EQ(postedClicks().size(), 60u);

    EXPECT_EQ(record.watchEnd, WatchEnd::NotWatched);
    EXPECT_EQ(record.answer, kInstructionText);
    EXPECT_FALSE(record.laterRead) << "the reader's screen image is still the first capture";
    EXPECT_EQ(record.firstCapture, nullptr);
}

TEST_F(HomeRecordTest, AWatchAndASecondBurstKeepBothCapturesAndEveryRead) {
    fake::FakeGame& theGame = addGame(pairsInRows(30));
    theGame.setClickDelay(30);
    theGame.playerClicks({4, 2});
    theGame.advance(1);
    const std::vector<std::uint8_t> pictureAtHome = captureWindow(platform, theGame.window());
    pressHome();
    runHomeToItsEnd();

    const HomeRecord& record = state.record;
    ASSERT_EQ(record.bursts.size(), 2u);
    EXPECT_EQ(record.bursts[0].end, RecordedBurstEnd::NoPairLeft);
    EXPECT_EQ(record.bursts[0].tilesLeft, 2);
    EXPECT_NE(record.bursts[1].end, RecordedBurstEnd::Running);
    EXPECT_EQ(clicksOf(record), postedClicks());
    EXPECT_EQ(record.watchEnd, WatchEnd::Cleared);
    EXPECT_EQ(record.answer, kInstructionText);

    ASSERT_GE(record.reads.size(), 3u);
    EXPECT_EQ(record.reads.back().outcome, ReadOutcome::Board);
    for (std::size_t i = 1; i < record.reads.size(); ++i) EXPECT_GE(record.reads[i].ms, record.reads[i - 1].ms);
    EXPECT_GE(record.bursts[1].startMs, record.bursts[0].endMs);

    ASSERT_TRUE(record.laterRead);
    ASSERT_NE(record.firstCapture, nullptr);
    EXPECT_EQ(record.firstCapture->toBmpBytes(), pictureAtHome) << "the first capture exactly as read";
    EXPECT_NE(state.reader.screenImage->toBmpBytes(), pictureAtHome) << "the reader's image is the last read";
}

TEST_F(HomeRecordTest, ALaterBurstThatClearsTheBoardEndsTheWatchAsCleared) {
    fake::FakeGame& theGame = addGame(pairsInRows(30));
    theGame.showEffects(false);  // nothing drawn over the tiles: the second burst plays the pair at once
    theGame.playerClicks({4, 2});
    pressHome();
    runHomeToItsEnd();

    const HomeRecord& record = state.record;
    ASSERT_EQ(record.bursts.size(), 2u);
    EXPECT_EQ(record.bursts[1].end, RecordedBurstEnd::Cleared);
    EXPECT_EQ(record.watchEnd, WatchEnd::Cleared);
    EXPECT_EQ(record.answer, kInstructionText);
}

TEST_F(HomeRecordTest, ARefusedClickEndsTheBurstWithTheGamesJudgement) {
    addGame(pairsInRows(30));
    platform.postRefusalError = win32::ERROR_ACCESS_DENIED;
    platform.postsBeforeRefusal = 6;  // the first pair's two clicks, three messages each
    pressHome();
    runHomeToItsEnd();

    const HomeRecord& record = state.record;
    ASSERT_EQ(record.bursts.size(), 1u);
    EXPECT_EQ(record.bursts[0].end, RecordedBurstEnd::Refused);
    EXPECT_EQ(record.bursts[0].refusal, PostRefusal::GameElevated);
    EXPECT_EQ(record.bursts[0].pairs.size(), 1u);
    EXPECT_EQ(record.answer, kGameElevatedText);
}

TEST_F(HomeRecordTest, NoGameIsRecordedWithItsAnswer) {
    pressHome();
    const HomeRecord& record = state.record;
    ASSERT_TRUE(record.present);
    EXPECT_FALSE(record.gameFound);
    EXPECT_TRUE(record.bursts.empty());
    ASSERT_EQ(record.reads.size(), 1u);
    EXPECT_EQ(record.reads[0].outcome, ReadOutcome::NoBoard);
    EXPECT_EQ(record.answer, kNoGameText);
}

TEST_F(HomeRecordTest, ANewHomeReplacesTheRecord) {
    fake::FakeGame& theGame = addGame(pairsInRows(30));
    theGame.setClickDelay(30);
    theGame.playerClicks({4, 2});
    pressHome();
    runHomeToItsEnd();
    ASSERT_TRUE(state.record.laterRead);
    theGame.advance(1000);

    pressHome();  // a cleared board
    const HomeRecord& record = state.record;
    EXPECT_FALSE(record.laterRead);
    EXPECT_EQ(record.firstCapture, nullptr);
    ASSERT_EQ(record.reads.size(), 1u);
    EXPECT_TRUE(std::all_of(record.reads[0].cells.begin(), record.reads[0].cells.end(), [](auto c) { return c == 0; }));
    ASSERT_EQ(record.bursts.size(), 1u);
    EXPECT_TRUE(record.bursts[0].pairs.empty());
    EXPECT_EQ(record.answer, kInstructionText);
}

// A new Home's answer goes into its own record: the Home before it, still
// watching its game, gets only its end, and nothing is looked up for its game.
TEST_F(HomeRecordTest, ANewHomeWritesNothingButItsEndIntoTheRecordBeforeIt) {
    fake::FakeGame& theGame = addGame(pairsInRows(30));
    theGame.setClickDelay(30);
    theGame.playerClicks({4, 2});
    platform.window(theGame.window()).processId = 4242;
    pressHome();
    ASSERT_TRUE(state.watch.watching);
    ASSERT_TRUE(state.record.window.executable.empty()) << "the watching Home has not looked its game up yet";
    platform.removeWindow(theGame.window());

    platform.calls.clear();
    pressHome();
    EXPECT_EQ(platform.countCalls("CreateToolhelp32Snapshot"), 0u) << "the Home before it was given the answer";
    const HomeRecord& record = state.record;
    EXPECT_FALSE(record.gameFound);
    EXPECT_EQ(record.answer, kNoGameText);
    EXPECT_EQ(record.answerMs, 0u);
    EXPECT_EQ(record.watchEnd, WatchEnd::NotWatched);
}

TEST_F(HomeRecordTest, NothingIsGatheredForTheRecordBeforeTheFirstTickHasClickedEveryPair) {
    addGame(pairsInRows(30));  // one tick clears it: the tick ends by killing the burst timer
    platform.calls.clear();
    pressHome();
    ASSERT_EQ(postedClicks().size(), 60u);
    // The record's start reads the clock before the tick, a memory read on Windows; nothing else may come first.
    const std::vector<std::string> recordCalls = {"GetLocalTime", "GetClassNameA", "GetClientRect", "IsIconic",
                                                  "CreateToolhelp32Snapshot"};
    std::optional<std::size_t> burstEnd;
    std::optional<std::size_t> firstForRecord;
    for (std::size_t i = 0; i < platform.calls.size(); ++i) {
        const std::string& name = platform.calls[i].name;
        if (name == "KillTimer" && !burstEnd) burstEnd = i;
        const bool forRecord = std::find(recordCalls.begin(), recordCalls.end(), name) != recordCalls.end();
        if (forRecord && !firstForRecord) firstForRecord = i;
    }
    ASSERT_TRUE(burstEnd.has_value()) << "the first tick ended the burst";
    ASSERT_TRUE(firstForRecord.has_value()) << "the record asked the system nothing";
    EXPECT_GT(*firstForRecord, *burstEnd) << platform.calls[*firstForRecord].name << " before the first tick ended";
}

// The process snapshot that names the game's program keeps the system busy
// for milliseconds: it waits until the game has long taken the clicks.
TEST_F(HomeRecordTest, TheGamesProgramIsLookedUpHalfASecondAfterTheAnswerNotWhileTheGameTakesTheClicks) {
    fake::FakeGame& theGame = addGame(pairsInRows(30));  // one tick clears it and answers
    platform.window(theGame.window()).processId = 4242;
    listGameProcess(4242, u"连连看.exe");
    pressHome();
    ASSERT_EQ(postedClicks().size(), 60u);
    ASSERT_EQ(state.record.answer, kInstructionText);
    EXPECT_EQ(platform.countCalls("CreateToolhelp32Snapshot"), 0u) << "looked up as the game takes the clicks";
    EXPECT_TRUE(state.record.window.executable.empty());
    const WindowHandle timers = state.solver.burstTimer.window;
    ASSERT_TRUE(platform.timerRunning(timers, kGameLookUpTimerId));
    EXPECT_EQ(platform.timers.at({timers, kGameLookUpTimerId}), 500u);

    onTimerWindowTick(state, kGameLookUpTimerId);
    EXPECT_EQ(platform.countCalls("CreateToolhelp32Snapshot"), 1u);
    EXPECT_EQ(state.record.window.executable, "连连看.exe");
    EXPECT_FALSE(platform.timerRunning(timers, kGameLookUpTimerId)) << "it ticks once";
}

// A look-up due when a new Home is still playing waits for that Home's own
// answer; the Home before it is no longer the record.
TEST_F(HomeRecordTest, ALookUpDueDuringALaterHomeWaitsForThatHomesAnswer) {
    fake::FakeGame& theGame = addGame(pairsInRows(30));
    theGame.setClickDelay(30);
    theGame.playerClicks({4, 2});
    platform.window(theGame.window()).processId = 4242;
    listGameProcess(4242, u"连连看.exe");
    pressHome();  // its picture lags the clicks: the Home watches
    ASSERT_TRUE(state.watch.watching);
    const WindowHandle timers = state.solver.burstTimer.window;
    ASSERT_FALSE(platform.timerRunning(timers, kGameLookUpTimerId)) << "no answer yet, so no look-up";

    onTimerWindowTick(state, kGameLookUpTimerId);  // a look-up armed by an earlier Home comes due
    EXPECT_EQ(platform.countCalls("CreateToolhelp32Snapshot"), 0u);
    EXPECT_TRUE(state.record.window.executable.empty());

    runHomeToItsEnd();
    EXPECT_FALSE(state.record.answer.empty());
    EXPECT_EQ(platform.countCalls("CreateToolhelp32Snapshot"), 1u);
    EXPECT_EQ(state.record.window.executable, "连连看.exe");
}

}  // namespace
}  // namespace morvish
