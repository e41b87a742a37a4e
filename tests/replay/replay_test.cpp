// morvish-replay on reports the program itself made: a Home on the twin in
// memory, its report files written to a folder as the saver makes them. The
// replay must agree with a true report, say where an altered one differs, and
// refuse what it cannot use with a reason.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "../shell/shell_test_support.h"
#include "bounded_memory_run.h"
#include "fake/fake_game.h"
#include "picture_size.h"
#include "reader/bitmap.h"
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
        folder = fs::temp_directory_path() / ("morvish-replay-test-" + std::to_string(::getpid()) + "-" + testName());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~ReplayTest() override {
        // MORVISH_REPLAY_KEEP=DIR keeps each test's folder there, as the test
        // left it: tests/fuzz/make_corpus.py makes the replay target's seeds from them.
        if (const char* keep = std::getenv("MORVISH_REPLAY_KEEP")) {
            std::error_code error;
            fs::create_directories(fs::path(keep) / testName(), error);
            fs::copy(folder, fs::path(keep) / testName(),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
        }
        fs::remove_all(folder);
    }

    // The test's name as one folder name: a parameterised test's "/0" would nest
    // a folder that removing ours leaves behind.
    static std::string testName() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        return name;
    }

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

// The headers of a BMP file claiming width x height at 1 or 24 bits a pixel
// (at 1 bit with a black and a white colour), in a 40-byte info header or the
// 12-byte core header; the file size they give counts the pixel rows they
// announce, which the bytes returned do not hold.
std::vector<std::uint8_t> bmpHeaders(std::int32_t width, std::int32_t height, std::uint16_t depth,
                                     bool core = false) {
    const std::uint32_t headerBytes = core ? 12 : 40;
    const std::uint32_t entryBytes = core ? 3 : 4;
    const std::uint32_t tableBytes = depth == 1 ? 2 * entryBytes : 0;
    const std::uint32_t pixelOffset = 14 + headerBytes + tableBytes;
    const std::uint64_t stride = (static_cast<std::uint64_t>(std::llabs(width)) * depth + 31) / 32 * 4;
    const std::uint64_t fileSize = pixelOffset + stride * static_cast<std::uint64_t>(std::llabs(height));
    std::vector<std::uint8_t> bytes(std::max<std::size_t>(pixelOffset, replay::kPictureHeaderBytes), 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    writeLe32(&bytes[2], static_cast<std::uint32_t>(fileSize));
    writeLe32(&bytes[10], pixelOffset);
    writeLe32(&bytes[14], headerBytes);
    if (core) {
        writeLe16(&bytes[18], static_cast<std::uint16_t>(width));
        writeLe16(&bytes[20], static_cast<std::uint16_t>(height));
        writeLe16(&bytes[22], 1);
        writeLe16(&bytes[24], depth);
    } else {
        writeLe32(&bytes[18], static_cast<std::uint32_t>(width));
        writeLe32(&bytes[22], static_cast<std::uint32_t>(height));
        writeLe16(&bytes[26], 1);
        writeLe16(&bytes[28], depth);
    }
    if (depth == 1) std::fill_n(bytes.begin() + pixelOffset - entryBytes, 3, 0xFF);
    return bytes;
}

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
        // Files longer than their kind can be, refused before they are read (extended
        // sparsely: they take no room on disk).
        {"a report longer than any report",
         [](ReplayTest& t) { fs::resize_file(t.folder / fs::u8path("报告.txt"), replay::kLargestReportBytes + 1); },
         "报告.txt is too large to be a report"},
        {"a picture file longer than a capture at the limit",
         [](ReplayTest& t) {
             fs::resize_file(t.folder / fs::u8path("第一次读到的画面.bmp"), replay::kLargestPictureFile + 1);
         },
         "第一次读到的画面.bmp is too large to be a capture"},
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

struct ClaimedSizeCase {
    const char* name;
    std::int32_t width;
    std::int32_t height;
    bool core;
    const char* reason;
};

TEST_F(ReplayTest, APictureLargerThanAnyWindowIsRefusedFromItsHeader) {
    // Headers alone: the pixels they announce are missing, so a size the
    // check lets by is then refused as not a BMP, and one it stops says so.
    const ClaimedSizeCase cases[] = {
        {"at the limit", 16384, 8192, false, "is not a BMP picture"},
        {"a row past the limit", 16384, 8193, false, "claims 16384 x 8193 pixels, more than a capture of any window"},
        {"rows from the top, past the limit", 16384, -8193, false, "claims 16384 x -8193 pixels, more than"},
        {"the widest window", 32767, 1, false, "is not a BMP picture"},
        {"wider than any window", 32768, 1, false, "claims 32768 x 1 pixels, more than"},
        {"taller than any window", 1, 32768, false, "claims 1 x 32768 pixels, more than"},
        {"a core header past the limit", 65535, 65535, true, "claims 65535 x 65535 pixels, more than"},
    };
    saveAHome(false);
    for (const ClaimedSizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeSaved();
        write("第一次读到的画面.bmp", bmpHeaders(c.width, c.height, 24, c.core));
        for (const fs::path& input : {folder, folder / fs::u8path("第一次读到的画面.bmp")}) {
            EXPECT_EQ(replay(input), replay::kUnusable) << printed;
            EXPECT_NE(printed.find(c.reason), std::string::npos) << printed;
            EXPECT_EQ(printed.find('\n'), printed.size() - 1) << "one line: " << printed;
        }
    }
    // The folder as saved replays: what was refused was the picture.
    writeSaved();
    EXPECT_EQ(replay(folder), replay::kAgrees) << printed;
}

TEST_F(ReplayTest, APictureLargerThanAnyWindowIsRefusedBeforeItIsLoaded) {
    // A 1-bit picture just past the limit with all its pixels there: 16 MB,
    // written sparsely so that they take no room on disk. The BMP loader takes
    // it; as colour values it would be 537 MB, and the fake window's GDI copy
    // and the capture as much again and more.
    constexpr std::size_t kHeadroom = std::size_t{256} << 20;
    constexpr std::int32_t kWidth = 16385;
    constexpr std::int32_t kHeight = 8193;
    saveAHome(false);
    const auto replayOf = [](const fs::path& input) {
        return [input](std::ostream& out) { return replay::runReplay(input, out); };
    };
    // Within the headroom the folder as saved replays: the bound lets a true report through.
    bounded::Run run = bounded::runWithin(kHeadroom, replayOf(folder));
    ASSERT_TRUE(run.exited && run.code == replay::kAgrees) << run.describe();
    EXPECT_NE(run.printed.find("agrees with the report"), std::string::npos) << run.printed;

    const fs::path picture = folder / fs::u8path("第一次读到的画面.bmp");
    const std::vector<std::uint8_t> headers = bmpHeaders(kWidth, kHeight, 1);
    write("第一次读到的画面.bmp", headers);
    fs::resize_file(picture, readLe32(&headers[2]));
    {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(fs::file_size(picture)));
        std::ifstream(picture, std::ios::binary).read(reinterpret_cast<char*>(bytes.data()),
                                                       static_cast<std::streamsize>(bytes.size()));
        Bitmap loaded;
        ASSERT_TRUE(loaded.loadBmp(std::move(bytes))) << "only the replay's own check stands in its way";
        ASSERT_EQ(loaded.width(), kWidth);
    }
    for (const fs::path& input : {folder, picture}) {
        SCOPED_TRACE(input.filename().u8string());
        run = bounded::runWithin(kHeadroom, replayOf(input));
        EXPECT_TRUE(run.exited && run.code == replay::kUnusable) << run.describe();
        EXPECT_NE(run.printed.find("claims 16385 x 8193 pixels, more than a capture of any window"),
                  std::string::npos)
            << run.printed;
        EXPECT_EQ(run.printed.find('\n'), run.printed.size() - 1) << "one line: " << run.printed;
    }
}

}  // namespace
}  // namespace morvish
