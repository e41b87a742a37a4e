// "保存诊断信息" and Ctrl+S: the folder of the last Home's report, where it
// goes, what it holds, and what the user is told when it cannot be written.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake/fake_game.h"
#include "platform/utf16.h"
#include "platform/win32_values.h"
#include "reader/bitmap.h"
#include "report/report_folder.h"
#include "report/report_parser.h"
#include "report/system_facts.h"
#include "shell/diagnostic_save.h"
#include "shell/hotkey.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "shell/window_events.h"
#include "shell_test_support.h"
#include "support/home_timers.h"
#include "support/twin_boards.h"

namespace morvish {
namespace {

using practice::Grid;

// The command identifier that onMainWindowCommand treats as the save menu item; the Ctrl+S test
// reaches the same save without it.
constexpr std::uint32_t kSaveCommand = 20001;
// Folder expected beside the program; its date and time part comes from the fake's clock, in the
// format checked by reportFolderName at the end of this file.
const std::u16string kBeside = u"C:\\Games\\Morvish\\Morvish诊断-20240501-134507";
// Same folder name under the temporary folder, used when the program's folder refuses writes.
const std::u16string kInTemp = u"C:\\Temp\\Morvish诊断-20240501-134507";

using synthetic::pairsInRows;

class DiagnosticSaveTest : public shell_test::ShellTest {
public:
    DiagnosticSaveTest() {
        state.programDirectory = shell_test::kProgramDirectory;
        initProcessState(state);
        EXPECT_TRUE(createMainWindow(state));
        // Offering RtlGetVersion from ntdll lets the gathered facts take the build from the
        // system, which the report check later reads back as versionFromSystem.
        platform.systemModules["ntdll.dll"] = {"RtlGetVersion"};
    }

    // A Home over a selected tile: a watch, two bursts, two captures.
    void playAHome() {
        game.emplace(platform, pairsInRows(30));
        game->setClickDelay(30);
        game->playerClicks({4, 2});
        feedbackLabelProcedure(state, state.main.label, kHotkeyFeedbackMessage, 33001, 0);
        // Runs the Home's timers for at most 2000 steps; a Home that does not end fails here,
        // before any save is tried.
        ASSERT_TRUE(synthetic::runHomeTimers(state, platform, &*game, 2000).ended);
    }

    void save() { onMainWindowCommand(state, kSaveCommand); }
    std::u16string label() const { return state.main.labelText; }
    // Looks up the fake file system by folder plus backslash plus name, and gives null when
    // nothing was written there, so tests can assert absence.
    const std::vector<std::uint8_t>* file(const std::u16string& folder, const std::u16string& name) const {
        const auto found = platform.files.find(folder + u"\\" + name);
        return found == platform.files.end() ? nullptr : &found->second;
    }
    std::u16string lastBalloon() const {
        return platform.balloons.empty() ? std::u16string() : std::u16string(platform.balloons.back().info);
    }

    // Left empty until playAHome, so a test that never plays has no game and no record to save.
    std::optional<fake::FakeGame> game;
};

TEST_F(DiagnosticSaveTest, WithoutAHomeThereIsNothingToSave) {
    save();
    EXPECT_EQ(label(), kNothingToSaveText);
    // With no Home recorded the save stops before touching the disk or opening anything.
    EXPECT_EQ(platform.countCalls("CreateDirectoryW"), 0u);
    EXPECT_TRUE(platform.shellExecutions.empty());
}

TEST_F(DiagnosticSaveTest, TheFolderBesideTheProgramHoldsTheReportAndBothPicturesAndOpens) {
    playAHome();
    save();

    EXPECT_EQ(label(), kSavedText);
    const auto* report = file(kBeside, kReportFileName);
    const auto* first = file(kBeside, kFirstPictureFileName);
    const auto* last = file(kBeside, kLastPictureFileName);
    ASSERT_TRUE(report && first && last);
    // Every handle the save opened has been closed again, on success too.
    EXPECT_EQ(platform.openFileHandles(), 0u);

    // The text reads back to the record it was written from.
    const ReportParse parsed = parseReport(*report);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const HomeRecord& back = parsed.report.record;
    ASSERT_EQ(back.reads.size(), state.record.reads.size());
    // Each read's cells must match in order, so the parser restores the grid exactly as recorded.
    for (std::size_t i = 0; i < back.reads.size(); ++i) EXPECT_EQ(back.reads[i].cells, state.record.reads[i].cells);
    ASSERT_EQ(back.bursts.size(), 2u);
    EXPECT_EQ(back.bursts[0].pairs.size(), state.record.bursts[0].pairs.size());
    EXPECT_EQ(back.emptyTemplate, state.record.emptyTemplate);
    EXPECT_EQ(back.answer, state.record.answer);
    // This build number is what the fake's RtlGetVersion reports.
    EXPECT_EQ(parsed.report.facts.windowsBuild, 19045u);
    EXPECT_TRUE(parsed.report.facts.versionFromSystem);

    // The pictures are 24-bit BMP files of the game window.
    Bitmap picture;
    ASSERT_TRUE(picture.loadBmp(*first));
    EXPECT_EQ(picture.bitDepth(), 24);
    EXPECT_EQ(picture.width(), 800);
    EXPECT_EQ(picture.height(), 600);
    // The first picture is the record's first capture and the last is the reader's current screen
    // image, compared byte for byte with their own BMP encoding.
    EXPECT_EQ(*first, state.record.firstCapture->toBmpBytes());
    EXPECT_EQ(*last, state.reader.screenImage->toBmpBytes());

    // The folder is opened exactly once with the shell's "open" verb, its path passed as UTF-8.
    ASSERT_EQ(platform.shellExecutions.size(), 1u);
    EXPECT_EQ(platform.shellExecutions[0].operation, "open");
    EXPECT_EQ(platform.shellExecutions[0].file, toUtf8(kBeside));
}

TEST_F(DiagnosticSaveTest, ATakenNameGetsASuffix) {
    playAHome();
    // The bare name and its "-2" form are both taken, so counting goes on to "-3"; a free bare
    // name gets no suffix at all.
    platform.directories.insert(kBeside);
    platform.directories.insert(kBeside + u"-2");
    save();
    EXPECT_NE(file(kBeside + u"-3", kReportFileName), nullptr);
    EXPECT_EQ(label(), kSavedText);
}

TEST_F(DiagnosticSaveTest, WhereTheProgramsFolderCannotBeWrittenTheTemporaryFolderTakesIt) {
    playAHome();
    // The program's folder lies under this read-only folder, so the save falls back to the
    // temporary folder and still reports success.
    platform.readOnlyFolders.insert(u"C:\\Games");
    save();
    EXPECT_EQ(label(), kSavedText);
    EXPECT_NE(file(kInTemp, kReportFileName), nullptr);
    EXPECT_NE(file(kInTemp, kLastPictureFileName), nullptr);
    // The folder opened is the fallback one, not the one that failed.
    EXPECT_EQ(platform.shellExecutions.at(0).file, toUtf8(kInTemp));
}

TEST_F(DiagnosticSaveTest, WhenNothingCanBeWrittenTheUserIsToldTheSystemsReason) {
    playAHome();
    // Making the drive root read-only covers both the program's folder and the temporary one.
    platform.readOnlyFolders.insert(u"C:\\");
    save();
    EXPECT_EQ(label(), kSaveFailedText);
    // The balloon appends the system's own text for the last error after a full-width colon.
    EXPECT_EQ(lastBalloon(), std::u16string(kSaveFailedText) + u"：拒绝访问。");
    // No file is left behind from either attempt.
    EXPECT_TRUE(platform.files.empty());
    EXPECT_TRUE(platform.shellExecutions.empty());
}

TEST_F(DiagnosticSaveTest, AFullDiskLeavesNoHalfReport) {
    playAHome();
    platform.diskSpaceLeft = 100000;  // the text fits, a picture does not, anywhere
    save();
    EXPECT_EQ(label(), kSaveFailedText);
    EXPECT_EQ(lastBalloon(), std::u16string(kSaveFailedText) + u"：磁盘空间不足。");
    EXPECT_TRUE(platform.files.empty());
    // Folders created for the failed attempts are removed again, beside the program and in the
    // temporary folder.
    EXPECT_EQ(platform.directories.count(kBeside), 0u);
    EXPECT_EQ(platform.directories.count(kInTemp), 0u);
}

TEST_F(DiagnosticSaveTest, RunningOutOfMemorySaysSoAndTheProgramGoesOn) {
    playAHome();
    // Makes CreateFileW throw an allocation failure of 1 MiB, simulating memory running out while
    // writing.
    platform.badAllocIn = "CreateFileW";
    platform.badAllocBytes = 1 << 20;
    // exitCodeOf gives no value, which means the process was not ended: the failure is caught and
    // reported on the label instead.
    EXPECT_FALSE(shell_test::exitCodeOf([&] { save(); }).has_value());
    EXPECT_EQ(label(), kSaveOutOfMemoryText);
}

TEST_F(DiagnosticSaveTest, TheBalloonGivesTheFolderOnlyWhileTheWindowIsHidden) {
    playAHome();
    const std::size_t balloonsBefore = platform.balloons.size();
    save();
    // While the window is visible the label carries the answer, so no balloon is added.
    EXPECT_EQ(platform.balloons.size(), balloonsBefore) << "the label says it";
    platform.window(state.main.window).visible = false;
    save();
    // The second save gets the "-2" folder because the first save already created the bare one; a
    // hidden window's balloon names that folder.
    EXPECT_EQ(lastBalloon(), std::u16string(kSavedText) + u"：" + kBeside + u"-2");
}

TEST_F(DiagnosticSaveTest, CtrlSInTheMainWindowSaves) {
    playAHome();
    Message ctrlS;
    ctrlS.window = state.main.window;
    ctrlS.message = win32::WM_CHAR;
    // WM_CHAR carries Ctrl+S as a control character, not as the letter, so a plain 's' must not
    // trigger a save.
    ctrlS.wParam = kCtrlSCharacter;
    Message plainS = ctrlS;
    plainS.wParam = 's';
    Message elsewhere = ctrlS;
    // A window handle other than the main window's, to show the shortcut only works there.
    elsewhere.window = 0x12345;

    EXPECT_FALSE(preTranslateMessage(state, plainS));
    EXPECT_FALSE(preTranslateMessage(state, elsewhere));
    // Neither rejected message started a save.
    EXPECT_EQ(platform.countCalls("CreateDirectoryW"), 0u);
    // True means the message was handled here and not passed on.
    EXPECT_TRUE(preTranslateMessage(state, ctrlS));
    EXPECT_NE(file(kBeside, kReportFileName), nullptr);
}

// A bare "dwmapi.dll" would find a copy planted beside the program before the
// system's; the fake gives the system's module only for its full path.
TEST_F(DiagnosticSaveTest, CompositionIsAskedOfTheSystemFoldersLibraryWhereThereIsOne) {
    platform.systemModules["dwmapi.dll"] = {"DwmIsCompositionEnabled"};
    platform.loadableLibraries["dwmapi.dll"] = {"DwmIsCompositionEnabled"};  // the planted copy
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "composition on" : "composition off");
        platform.compositionEnabled = enabled;
        // Clears the call log so each pass checks only its own loads.
        platform.calls.clear();
        EXPECT_EQ(gatherSystemFacts(platform).composition, enabled ? 1 : 0);
        std::vector<std::string> loads;
        for (const auto& call : platform.calls) {
            if (call.name == "LoadLibraryA") loads.push_back(call.text);
        }
        // The library is loaded only by its full path in the system folder, never by bare name.
        EXPECT_EQ(loads, std::vector<std::string>{"C:\\WINDOWS\\system32\\dwmapi.dll"});
        EXPECT_EQ(platform.countCalls("DwmIsCompositionEnabled"), 1u);
        for (const auto& [handle, name] : platform.loadedLibraries) {
            // After asking, the module is freed again, so no dwmapi handle stays loaded.
            EXPECT_EQ(name.find("dwmapi"), std::string::npos) << "freed";
        }
    }

    platform.systemModules.erase("dwmapi.dll");  // Windows XP: the planted copy is not asked either
    // -1 reports that composition could not be asked at all.
    EXPECT_EQ(gatherSystemFacts(platform).composition, -1);
}

TEST(ReportFolderName, DateTimeAndSuffix) {
    const SystemTime time{2026, 1, 2, 9, 8, 7, 6, 5};
    // SystemTime follows the SYSTEMTIME field order, so the third field (2) and the last (5) do
    // not appear; month 1 and day 9 are padded to two digits, and suffix 1 adds nothing.
    EXPECT_EQ(reportFolderName(time, 1), u"Morvish诊断-20260109-080706");
    // Suffixes from 2 on are appended after a hyphen, with no padding, as "-12" shows.
    EXPECT_EQ(reportFolderName(time, 2), u"Morvish诊断-20260109-080706-2");
    EXPECT_EQ(reportFolderName(time, 12), u"Morvish诊断-20260109-080706-12");
}

}  // namespace
}  // namespace morvish
