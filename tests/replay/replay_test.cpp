// morvish-replay on reports the program itself made: a Home on the twin in
// memory, its report files written to a folder as the saver makes them. The
// replay must agree with a true report, say where an altered one differs, and
// refuse what it cannot use with a reason.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "../shell/shell_test_support.h"
#include "fake/fake_game.h"
#include "replay.h"
#include "platform/utf16.h"
#include "report/report_folder.h"
#include "shell/diagnostic_save.h"
#include "shell/hotkey.h"
#include "shell/main_window.h"
#include "shell/window_events.h"
#include "support/home_timers.h"
#include "support/twin_boards.h"

namespace morvish {
namespace {

namespace fs = std::filesystem;
using practice::Grid;

using synthetic::pairsInRows;

class ReplayTest : public shell_test::ShellTest {
public:
    ReplayTest() {
        state.programDirectory = shell_test::kProgramDirectory;
        initProcessState(state);
        EXPECT_TRUE(createMainWindow(state));
        folder = fs::temp_directory_path() /
                 ("morvish-replay-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~ReplayTest() override { fs::remove_all(folder); }

    // A Home on the twin, over a selected tile (so that a watch and a second burst follow), saved into `folder`.
    void saveAHome(bool selectedTile) {
        game.emplace(platform, pairsInRows(30), Point{300, 200});
        game->setClickDelay(30);
        if (selectedTile) game->playerClicks({4, 2});
        feedbackLabelProcedure(state, state.main.label, kHotkeyFeedbackMessage, 33001, 0);
        ASSERT_TRUE(synthetic::runHomeTimers(state, platform, &*game, 2000).ended);
        saved = reportFiles(state.record, state.reader.screenImage.get(), SystemFacts{});
        writeSaved();
    }

    // The saved files, afresh, into an empty folder.
    void writeSaved() {
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const ReportFile& file : saved) write(toUtf8(file.name), file.bytes);
    }

    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(folder / fs::u8path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string readText(const std::string& name) {
        std::ifstream in(folder / fs::u8path(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void writeText(const std::string& name, const std::string& text) {
        write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    int replay(const fs::path& input) {
        std::ostringstream out;
        const int code = replay::runReplay(input, out);
        printed = out.str();
        return code;
    }

    std::optional<fake::FakeGame> game;
    std::vector<ReportFile> saved;
    fs::path folder;
    std::string printed;
};

class ReportsOfAHome : public ReplayTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReportsOfAHome, ReplayToTheirGridAndClicks) {
    const bool selectedTile = GetParam();
    saveAHome(selectedTile);
    ASSERT_EQ(fs::exists(folder / fs::u8path("最后一次读到的画面.bmp")), selectedTile);
    EXPECT_EQ(replay(folder), replay::kAgrees) << printed;
    EXPECT_NE(printed.find("agrees with the report"), std::string::npos);
    EXPECT_NE(printed.find("pair 1: (1, 2) at (29, 231) and (2, 2) at (60, 231)"), std::string::npos) << printed;
}

INSTANTIATE_TEST_SUITE_P(OneBurstOrAWatchAndTwo, ReportsOfAHome, ::testing::Bool());

TEST_F(ReplayTest, AnAlteredReportIsSaidToDiffer) {
    saveAHome(true);
    const std::string text = readText("报告.txt");
    // The first row of board 1 holds nothing; say it held a tile at column 3.
    const std::size_t board = text.find("board 1");
    ASSERT_NE(board, std::string::npos);
    const std::size_t zero = text.find(" 0 ", text.find('\n', text.find('\n', board) + 1));
    ASSERT_NE(zero, std::string::npos);
    std::string altered = text;
    altered.replace(zero, 3, " 7 ");
    writeText("报告.txt", altered);
    EXPECT_EQ(replay(folder), replay::kDiffers) << printed;
    EXPECT_NE(printed.find("board 1 cell ("), std::string::npos) << printed;
}

TEST_F(ReplayTest, NamesAZipToolMangledAreFoundByTheirEndings) {
    saveAHome(true);
    fs::rename(folder / fs::u8path("报告.txt"), folder / "__.txt");
    fs::rename(folder / fs::u8path("第一次读到的画面.bmp"), folder / "________.bmp");
    fs::rename(folder / fs::u8path("最后一次读到的画面.bmp"), folder / "_________.bmp");
    EXPECT_EQ(replay(folder), replay::kAgrees) << printed;
}

TEST_F(ReplayTest, ABarePictureIsRead) {
    saveAHome(false);
    EXPECT_EQ(replay(folder / fs::u8path("第一次读到的画面.bmp")), replay::kAgrees) << printed;
    // The game's frameless picture: the same first pair, as the report's Home clicked it.
    EXPECT_NE(printed.find("pair 1: (1, 2) at (29, 231) and (2, 2) at (60, 231)"), std::string::npos) << printed;
    EXPECT_NE(printed.find("answer: 在游戏中按Home键瞬连"), std::string::npos) << printed;
}

struct UnusableCase {
    const char* name;
    void (*spoil)(ReplayTest&);
    const char* reason;
};

TEST_F(ReplayTest, WhatCannotBeUsedIsRefusedWithAReason) {
    const UnusableCase cases[] = {
        {"no report", [](ReplayTest& t) { fs::remove(t.folder / fs::u8path("报告.txt")); }, "missing file: the report"},
        {"no picture", [](ReplayTest& t) { fs::remove(t.folder / fs::u8path("第一次读到的画面.bmp")); fs::remove(t.folder / fs::u8path("最后一次读到的画面.bmp")); },
         "missing file: the first picture"},
        {"not a BMP", [](ReplayTest& t) { t.writeText("第一次读到的画面.bmp", "GIF89a not a bitmap"); }, "is not a BMP"},
        {"a report without its window",
         [](ReplayTest& t) {
             std::string text = t.readText("报告.txt");
             const std::size_t at = text.find("client-origin");
             ASSERT_NE(at, std::string::npos);
             text.erase(at, text.find('\n', at) - at + 1);
             t.writeText("报告.txt", text);
         },
         "client-origin"},
    };
    saveAHome(true);
    for (const UnusableCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeSaved();
        c.spoil(*this);
        EXPECT_EQ(replay(folder), replay::kUnusable) << printed;
        EXPECT_NE(printed.find(c.reason), std::string::npos) << printed;
        EXPECT_EQ(printed.find('\n'), printed.size() - 1) << "one line: " << printed;
    }
    EXPECT_EQ(replay(folder / "nothing-here"), replay::kUnusable);
}

}  // namespace
}  // namespace morvish
