// A player's diagnostic report is read back by the replay: what the writer puts
// in comes back out, whatever the texts hold and however an editor saved the
// lines, and a report cut short or edited into nonsense is refused with the
// line that shows it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "report/diagnostic_report.h"
#include "report/report_parser.h"
#include "support/in_order.h"

namespace morvish {
namespace {

// Builds a board whose cells differ by seed, so a read given back in the wrong place shows up.
// Each cell is (i * seed) % 23, for example cell 5 with seed 5 is 25 % 23 = 2. Three cells are
// then overwritten with the edge values the report must carry: hidden cells at the start and in
// the middle, and kCellCount on cell 208.
RecordedCells cellsFrom(std::int32_t seed) {
    RecordedCells cells{};
    // The products stay small (208 * 7 = 1456), so the int32 arithmetic cannot overflow before the
    // narrowing to int16.
    for (std::int32_t i = 0; i < kCellCount; ++i) cells[i] = static_cast<std::int16_t>((i * seed) % 23);
    cells[0] = kHiddenCell;
    cells[100] = kHiddenCell;
    cells[208] = kCellCount;  // the most kinds a board can number
    return cells;
}

// Fills every field with a value that is awkward to write as text: a tick above the int32 range,
// titles holding line breaks, backslashes, a CR and non-ASCII text, negative coordinates and
// handles, an empty title, and template bytes that include NUL, LF and CR.
HomeRecord richRecord() {
    HomeRecord record;
    record.present = true;
    // Above 2147483647 but within the 0..4294967295 bound that press-tick is held to in the
    // refusal cases.
    record.pressTick = 4000000000u;
    record.pressTime = {2024, 5, 1, 13, 45, 7, 123};
    record.gameFound = true;
    record.window.handle = 0x1A2B;
    // The layout test expects the newline written as the two characters \n and each backslash
    // doubled, so the value stays on one report line.
    record.window.title = "连连看角色 - 练习\n第二行 C:\\games\\";
    // The trailing CR must also be escaped (\r in the layout test); written raw, it would end the
    // line early once the LF-only variant is parsed.
    record.window.className = "Afx:400000:0\r";
    record.window.executable = "游戏.exe";
    // All four coordinates are negative, so the writer and parser must keep the sign of every rect
    // number.
    record.window.windowRect = {-32000, -32000, -31840, -31976};
    record.window.clientRect = {0, 0, 604, 569};
    record.window.clientOrigin = {103, 78};
    record.window.iconic = true;
    // The first title carries a line break and a "; " that matches the separator view-covers uses
    // between rectangles. The second entry pairs a negative handle with an empty title, so an
    // empty value must still parse.
    record.passedOver = {{0x3C4D, PassedOver::NoPanel, "连连看角色 攻略 - 网页\n; 0x1 covered"},
                         {-2, PassedOver::Minimised, ""}};
    // A screen with a negative origin, stored in an optional, so presence and value are both
    // checked.
    record.firstView.screen = Rect{-100, -50, 1820, 1030};
    record.firstView.covers = {{0, 0, 300, 120}, {-5, 500, 810, 620}};
    // Written as lowercase hexadecimal, two digits per byte, giving "template: 424d00ff7f800a0d"
    // in the layout test.
    record.emptyTemplate = {0x42, 0x4D, 0x00, 0xFF, 0x7F, 0x80, 0x0A, 0x0D};
    record.laterRead = true;
    // Two reads with different seeds and outcomes; the second appears in the text as "read: 4100
    // moving" right after its "board 2" heading.
    record.reads.push_back({0, ReadOutcome::Board, cellsFrom(5)});
    record.reads.push_back({4100, ReadOutcome::Moving, cellsFrom(7)});

    RecordedBurst finished;
    finished.startMs = 0;
    finished.endMs = 40;
    // Each pair is two cells as (column, row) followed by two points. The second pair uses the
    // corner cells 1,11 and 19,1, which are the ends of the 1..19 column and 1..11 row ranges the
    // parser enforces.
    finished.pairs = {{{3, 2}, {5, 2}, {110, 240}, {170, 240}}, {{1, 11}, {19, 1}, {14, 585}, {582, 185}}};
    finished.end = RecordedBurstEnd::NoPairLeft;
    finished.tilesLeft = 12;
    RecordedBurst refused;
    refused.startMs = 4100;
    refused.endMs = 4101;
    // One pair with a negative point, written as "pair: 7 4 7 6 -5 0 236 350".
    refused.pairs = {{{7, 4}, {7, 6}, {-5, 0}, {236, 350}}};
    refused.end = RecordedBurstEnd::Refused;
    refused.tilesLeft = 10;
    // Only the refused burst sets a refusal; the finished burst keeps its default, which must also
    // round-trip.
    refused.refusal = PostRefusal::GameNotResponding;
    record.bursts.push_back(finished);
    record.bursts.push_back(refused);

    record.watchEnd = WatchEnd::BurstCap;
    // A UTF-16 answer, so the report must carry text that is wider than the byte strings above.
    record.answer = u"游戏没有响应，请稍后再按Home";
    record.answerMs = 4102;
    return record;
}

// System facts for the XP case. The frame metrics get distinct values 1 to 6, so two swapped
// fields would not compare equal. Version 5.1.2600 and composition -1 are expected in the text as
// "windows: 5.1.2600" and "composition: unavailable".
SystemFacts xpFacts() {
    SystemFacts facts;
    facts.version = "4.6.0";
    facts.bits = 32;
    facts.windowsMajor = 5;
    facts.windowsMinor = 1;
    facts.windowsBuild = 2600;
    facts.servicePack = "Service Pack 3";
    facts.versionFromSystem = true;
    facts.dpiSeen = 120;
    facts.systemDpi = 0;
    facts.composition = -1;
    facts.captionHeight = 26;
    facts.borderWidth = 1;
    facts.borderHeight = 2;
    facts.fixedFrameWidth = 3;
    facts.fixedFrameHeight = 4;
    facts.sizeFrameWidth = 5;
    facts.sizeFrameHeight = 6;
    return facts;
}

// Copies bytes one for one with no decoding, so UTF-8 text and the byte-order mark pass through
// unchanged in both directions.
std::string textOf(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
std::vector<std::uint8_t> bytesOf(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

// Compares field by field, so a failure names the exact fact that came back wrong.
void expectSameFacts(const SystemFacts& got, const SystemFacts& want) {
    EXPECT_EQ(got.version, want.version);
    EXPECT_EQ(got.bits, want.bits);
    EXPECT_EQ(got.windowsMajor, want.windowsMajor);
    EXPECT_EQ(got.windowsMinor, want.windowsMinor);
    EXPECT_EQ(got.windowsBuild, want.windowsBuild);
    EXPECT_EQ(got.servicePack, want.servicePack);
    EXPECT_EQ(got.versionFromSystem, want.versionFromSystem);
    EXPECT_EQ(got.dpiSeen, want.dpiSeen);
    EXPECT_EQ(got.systemDpi, want.systemDpi);
    EXPECT_EQ(got.composition, want.composition);
    EXPECT_EQ(got.captionHeight, want.captionHeight);
    EXPECT_EQ(got.borderWidth, want.borderWidth);
    EXPECT_EQ(got.borderHeight, want.borderHeight);
    EXPECT_EQ(got.fixedFrameWidth, want.fixedFrameWidth);
    EXPECT_EQ(got.fixedFrameHeight, want.fixedFrameHeight);
    EXPECT_EQ(got.sizeFrameWidth, want.sizeFrameWidth);
    EXPECT_EQ(got.sizeFrameHeight, want.sizeFrameHeight);
}

bool same(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
bool same(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
bool same(const CellPos& a, const CellPos& b) { return a.column == b.column && a.row == b.row; }

// Compares every parsed field with the one written. The ASSERTs on sizes return from this function
// before the loops index past a shorter vector; messages count entries from 1 to match the
// report's own numbering.
void expectSameRecord(const HomeRecord& got, const HomeRecord& want) {
    EXPECT_EQ(got.present, want.present);
    EXPECT_EQ(got.pressTick, want.pressTick);
    const LocalTime& t = got.pressTime;
    const LocalTime& w = want.pressTime;
    EXPECT_TRUE(t.year == w.year && t.month == w.month && t.day == w.day && t.hour == w.hour &&
                t.minute == w.minute && t.second == w.second && t.milliseconds == w.milliseconds);
    EXPECT_EQ(got.gameFound, want.gameFound);
    EXPECT_EQ(got.window.handle, want.window.handle);
    EXPECT_EQ(got.window.title, want.window.title);
    EXPECT_EQ(got.window.className, want.window.className);
    EXPECT_EQ(got.window.executable, want.window.executable);
    EXPECT_TRUE(same(got.window.windowRect, want.window.windowRect));
    EXPECT_TRUE(same(got.window.clientRect, want.window.clientRect));
    EXPECT_TRUE(same(got.window.clientOrigin, want.window.clientOrigin));
    EXPECT_EQ(got.window.iconic, want.window.iconic);
    ASSERT_EQ(got.passedOver.size(), want.passedOver.size());
    for (std::size_t i = 0; i < want.passedOver.size(); ++i) {
        EXPECT_EQ(got.passedOver[i].handle, want.passedOver[i].handle) << "passed over " << i + 1;
        EXPECT_EQ(got.passedOver[i].why, want.passedOver[i].why) << "passed over " << i + 1;
        EXPECT_EQ(got.passedOver[i].title, want.passedOver[i].title) << "passed over " << i + 1;
    }
    // The screen must be present in both or in neither; its value is compared only when both hold
    // one.
    EXPECT_EQ(got.firstView.screen.has_value(), want.firstView.screen.has_value());
    if (got.firstView.screen && want.firstView.screen) {
        EXPECT_TRUE(same(*got.firstView.screen, *want.firstView.screen));
    }
    ASSERT_EQ(got.firstView.covers.size(), want.firstView.covers.size());
    for (std::size_t i = 0; i < want.firstView.covers.size(); ++i) {
        EXPECT_TRUE(same(got.firstView.covers[i], want.firstView.covers[i])) << "cover " << i + 1;
    }
    EXPECT_EQ(got.emptyTemplate, want.emptyTemplate);
    // The parsed record is expected to come back with no capture, whatever the written record
    // held.
    EXPECT_TRUE(got.firstCapture == nullptr);
    EXPECT_EQ(got.laterRead, want.laterRead);
    ASSERT_EQ(got.reads.size(), want.reads.size());
    for (std::size_t i = 0; i < want.reads.size(); ++i) {
        EXPECT_EQ(got.reads[i].ms, want.reads[i].ms) << "read " << i + 1;
        EXPECT_EQ(got.reads[i].outcome, want.reads[i].outcome) << "read " << i + 1;
        EXPECT_EQ(got.reads[i].cells, want.reads[i].cells) << "read " << i + 1;
    }
    ASSERT_EQ(got.bursts.size(), want.bursts.size());
    for (std::size_t i = 0; i < want.bursts.size(); ++i) {
        const RecordedBurst& g = got.bursts[i];
        const RecordedBurst& b = want.bursts[i];
        EXPECT_EQ(g.startMs, b.startMs) << "burst " << i + 1;
        EXPECT_EQ(g.endMs, b.endMs) << "burst " << i + 1;
        EXPECT_EQ(g.end, b.end) << "burst " << i + 1;
        EXPECT_EQ(g.tilesLeft, b.tilesLeft) << "burst " << i + 1;
        EXPECT_EQ(g.refusal, b.refusal) << "burst " << i + 1;
        ASSERT_EQ(g.pairs.size(), b.pairs.size()) << "burst " << i + 1;
        for (std::size_t p = 0; p < b.pairs.size(); ++p) {
            EXPECT_TRUE(same(g.pairs[p].first, b.pairs[p].first) && same(g.pairs[p].second, b.pairs[p].second) &&
                        same(g.pairs[p].firstPoint, b.pairs[p].firstPoint) &&
                        same(g.pairs[p].secondPoint, b.pairs[p].secondPoint))
                << "burst " << i + 1 << " pair " << p + 1;
        }
    }
    EXPECT_EQ(got.watchEnd, want.watchEnd);
    EXPECT_EQ(got.answer, want.answer);
    EXPECT_EQ(got.answerMs, want.answerMs);
}

// Runs one record through three fact sets. The second is 64-bit, with an empty service pack,
// composition on and a system DPI. The third has a version not taken from the system, with zeros
// for major, minor and build and composition 0. Each must parse back unchanged.
TEST(DiagnosticReport, GivesBackEveryFieldItWasWrittenWith) {
    const HomeRecord record = richRecord();
    SystemFacts sevenFacts = xpFacts();
    sevenFacts.bits = 64;
    sevenFacts.servicePack = "";
    sevenFacts.composition = 1;
    sevenFacts.systemDpi = 144;
    SystemFacts noVersionFacts = xpFacts();
    noVersionFacts.versionFromSystem = false;
    noVersionFacts.windowsMajor = noVersionFacts.windowsMinor = noVersionFacts.windowsBuild = 0;
    noVersionFacts.composition = 0;

    for (const SystemFacts& facts : {xpFacts(), sevenFacts, noVersionFacts}) {
        const ReportParse parsed = parseReport(formatReport(record, facts));
        // ASSERT stops the loop on a refused report and prints the parser's reason, instead of
        // piling up field mismatches.
        ASSERT_TRUE(parsed.ok) << parsed.error;
        expectSameFacts(parsed.report.facts, facts);
        expectSameRecord(parsed.report.record, record);
    }
}

// Handles are written in hexadecimal (0x1a2b in the layout test); -2 has its top bit set and must
// still come back as -2.
TEST(DiagnosticReport, GivesBackAHandleWithItsTopBitSet) {
    HomeRecord record = richRecord();
    record.window.handle = -2;
    const ReportParse parsed = parseReport(formatReport(record, xpFacts()));
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.report.record.window.handle, -2);
}

// Notepad on XP needs the mark to read UTF-8 and CRLF to break lines; the
// replay and a person reading the file need the words the layout names.
TEST(DiagnosticReport, IsMarkedUtf8WithCrlfLinesAndOneLinePerValue) {
    const std::string text = textOf(formatReport(richRecord(), xpFacts()));
    // The first three bytes must be the UTF-8 byte-order mark.
    ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    // Every LF must follow a CR and every CR must precede an LF, so no escaped value leaked a raw
    // line break.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "a bare LF at byte " << i;
        } else if (text[i] == '\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "a bare CR at byte " << i;
        }
    }
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");

    // The paragraph text must appear before the "report: 1" line, as the message states.
    EXPECT_TRUE(synthetic::comesBefore(text, "游戏窗口", "\r\nreport: 1\r\n")) << "the player's paragraph comes first";
    // Each fragment starts and ends with CRLF, so it must match whole lines, not part of one. The
    // multi-line fragments also fix the order of the lines: a board heading followed by its read
    // line, and the burst keys in sequence, with watch-end right after the last pair.
    for (const char* line : {"\r\ntitle: 连连看角色 - 练习\\n第二行 C:\\\\games\\\\\r\n",
                             "\r\nclass-name: Afx:400000:0\\r\r\n", "\r\nwindow-handle: 0x1a2b\r\n",
                             "\r\nwindows: 5.1.2600\r\n", "\r\ncomposition: unavailable\r\n",
                             "\r\npress-time: 2024-05-01 13:45:07.123\r\n", "\r\ntemplate: 424d00ff7f800a0d\r\n",
                             "\r\nboard 2\r\nread: 4100 moving\r\n",
                             "\r\nburst 2\r\nstart-ms: 4100\r\nend-ms: 4101\r\nend: refused\r\ntiles-left: 10\r\n"
                             "refusal: game-not-responding\r\npairs: 1\r\npair: 7 4 7 6 -5 0 236 350\r\n"
                             "watch-end: burst-cap\r\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
}

// An editor may drop the mark or the CRs, and a hand-made report may start at its first key.
TEST(DiagnosticReport, ReadsTheTextWithOrWithoutTheMarkAndWithEitherLineEnd) {
    const HomeRecord record = richRecord();
    const std::string written = textOf(formatReport(record, xpFacts()));
    // The text from the first key on has no mark and no paragraph, like a report made by hand.
    const std::string fromFirstKey = written.substr(written.find("report: 1"));
    // Both bodies start without the mark, because substr(3) drops it. The loops then try each body
    // with and without a mark, and with CRLF or bare LF line ends: eight texts in all.
    for (const std::string& body : {written.substr(3), fromFirstKey}) {
        for (const bool mark : {true, false}) {
            for (const bool crlf : {true, false}) {
                std::string text = mark ? "\xEF\xBB\xBF" : "";
                for (std::size_t i = 0; i < body.size(); ++i) {
                    // When crlf is false, drops each CR that directly precedes an LF. This is
                    // enough here because the layout test shows the writer emits no other CR.
                    if (crlf || !(body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n')) text += body[i];
                }
                const ReportParse parsed = parseReport(bytesOf(text));
                // Prints 1 for "paragraph" when the body still holds the player's paragraph.
                ASSERT_TRUE(parsed.ok) << "paragraph " << (body != fromFirstKey) << ", mark " << mark << ", CRLF "
                                       << crlf << ": " << parsed.error;
                expectSameRecord(parsed.report.record, record);
            }
        }
    }
}

// The report's lines without their ends; line n of the file is lines[n - 1].
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    // Skips the two separator bytes after each match. Text after the last CRLF is dropped, but the
    // writer ends with CRLF, so nothing is lost. The mark stays at the front of lines[0].
    for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
        lines.push_back(text.substr(at, end - at));
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    // Every line gets a CRLF, the last one included, so joined(linesOf(t)) equals t for a text
    // that ends in CRLF.
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The index of the first line that starts with `prefix` (after `from`).
std::size_t indexOf(const std::vector<std::string>& lines, const std::string& prefix, std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        // A prefix match. "pair: " cannot match "pairs: ", and "end: " cannot match "end-ms: ",
        // because the colon sits where those keys go on with more letters.
        if (lines[i].compare(0, prefix.size(), prefix) == 0) return i;
    }
    // Records a failure but returns 0, so the caller's edit still runs on the first line and the
    // test goes on to report the parse too.
    ADD_FAILURE() << "no line starts with " << prefix;
    return 0;
}

// Later versions may add keys anywhere, and the player's paragraph may hold anything.
TEST(DiagnosticReport, SkipsThePlayersParagraphAndKeysItDoesNotKnow) {
    std::vector<std::string> lines = linesOf(textOf(formatReport(richRecord(), xpFacts())));
    // Both inserted lines come before the "report:" line, inside the paragraph, so a bad template
    // and a stray board heading there must not be read.
    lines.insert(lines.begin() + 1, "template: not hexadecimal");
    lines.insert(lines.begin() + 2, "board 7");
    const std::size_t pair = indexOf(lines, "pair: ");
    // An unknown key between burst 1's pair count and its first pair; both pairs must still count
    // for burst 1.
    lines.insert(lines.begin() + pair, "click-delay: 3");  // inside burst 1: the pairs after it are still its
    lines.insert(lines.begin() + indexOf(lines, "report: ") + 1, "monitors: 2");
    // An empty line and an unknown key after the last section must be ignored too.
    lines.push_back("");
    lines.push_back("notes: 1");

    const ReportParse parsed = parseReport(bytesOf(joined(lines)));
    ASSERT_TRUE(parsed.ok) << parsed.error;
    expectSameRecord(parsed.report.record, richRecord());
}

// A report written before the windows passed over and the capture's view were
// kept reads as one that has none.
TEST(DiagnosticReport, AnOlderReportWithoutThePassedOverWindowsStillParses) {
    std::vector<std::string> lines = linesOf(textOf(formatReport(richRecord(), xpFacts())));
    // "passed-over-window: " is listed twice because each erase removes the first match still
    // present, which takes out both window lines.
    for (const char* key : {"passed-over: ", "passed-over-window: ", "passed-over-window: ", "view-screen: ",
                            "view-covers: "}) {
        lines.erase(lines.begin() + indexOf(lines, key));
    }
    const ReportParse parsed = parseReport(bytesOf(joined(lines)));
    ASSERT_TRUE(parsed.ok) << parsed.error;
    HomeRecord older = richRecord();
    older.passedOver.clear();
    // The older report is expected to read as an empty view: no screen and no covers.
    older.firstView = {};
    expectSameRecord(parsed.report.record, older);
}

// A record with only present set has no reads. The parser refuses it because board 1 is missing.
TEST(DiagnosticReport, ANoteWithoutAReadHasNothingToReplay) {
    HomeRecord noGame;
    noGame.present = true;
    const ReportParse parsed = parseReport(formatReport(noGame, xpFacts()));
    EXPECT_FALSE(parsed.ok);
    EXPECT_NE(parsed.error.find("board 1 missing"), std::string::npos) << parsed.error;
}

// Each edit breaks one thing the replay needs or one bound; the reason names
// it and the line where it shows (0: the end of the text).
TEST(DiagnosticReport, RefusesABrokenReportWithTheLineAndWhatIsWrong) {
    using Lines = std::vector<std::string>;
    // what labels the failure; edit changes the lines and returns the 1-based line the reason must
    // start with, or 0 to leave the line unchecked.
    struct Case {
        const char* what;
        std::function<std::size_t(Lines&)> edit;  // gives the line number the reason names
        std::string reason;
    };
    // Each board's heading is followed by its read line and then its cell rows, so row 1 is two
    // lines below the heading. The result is a 0-based index; the cases add 1 to turn it into a
    // line number.
    const auto cellRow = [](Lines& lines, const std::string& board, std::size_t row) {
        return indexOf(lines, board) + 1 + row;
    };
    const std::vector<Case> cases = {
        {"no board 1",
         [](Lines& l) {
             l.erase(l.begin() + indexOf(l, "board 1"), l.begin() + indexOf(l, "bursts: "));
             return 0;
         },
         "board 1 missing"},
        {"a short row of cells",
         [&](Lines& l) {
             const std::size_t row = cellRow(l, "board 1", 5);
             // Cuts at the last space, dropping the row's final number and leaving 18 of the 19
             // numbers.
             l[row].resize(l[row].rfind(' '));
             return row + 1;
         },
         "board 1 row 5 of cells: wants 19 numbers, has 18"},
        {"a long row of cells",
         [&](Lines& l) {
             const std::size_t row = cellRow(l, "board 2", 11);
             l[row] += " 0";
             return row + 1;
         },
         "board 2 row 11 of cells: wants 19 numbers, has more"},
        {"a cell beyond the kinds a board can hold",
         [&](Lines& l) {
             const std::size_t row = cellRow(l, "board 1", 3);
             // Cells are padded to three characters. Overwriting the first one with 210 puts it
             // one past the upper bound of -1..209.
             l[row] = "210" + l[row].substr(3);
             return row + 1;
         },
         "\"210\" is outside -1..209"},
        {"a cell below hidden",
         [&](Lines& l) {
             const std::size_t row = cellRow(l, "board 1", 1);
             // One below the lower bound of -1.
             l[row] = " -2" + l[row].substr(3);
             return row + 1;
         },
         "\"-2\" is outside -1..209"},
        {"a cell that is no number",
         [&](Lines& l) {
             const std::size_t row = cellRow(l, "board 2", 2);
             l[row] = "  x" + l[row].substr(3);
             return row + 1;
         },
         "\"x\" is not a number"},
        {"odd hexadecimal",
         [](Lines& l) {
             const std::size_t at = indexOf(l, "template: ");
             // One extra digit makes the 16 template digits an odd 17.
             l[at] += "a";
             return at + 1;
         },
         "template: has an odd number of hexadecimal digits"},
        {"a template that is no hexadecimal",
         [](Lines& l) {
             const std::size_t at = indexOf(l, "template: ");
             // An even count, but 'g' is not a hexadecimal digit.
             l[at] = "template: 4g";
             return at + 1;
         },
         "\"4g\" is not hexadecimal"},
        {"no client origin",
         [](Lines& l) {
             // A missing key has no line to point at, so the line is left unchecked.
             l.erase(l.begin() + indexOf(l, "client-origin: "));
             return 0;
         },
         "client-origin missing"},
        {"a client origin with one number",
         [](Lines& l) {
             const std::size_t at = indexOf(l, "client-origin: ");
             l[at] = "client-origin: 103";
             return at + 1;
         },
         "client-origin: wants 2 numbers, has 1"},
        {"a window rect turned inside out",
         [](Lines& l) {
             const std::size_t at = indexOf(l, "window-rect: ");
             // Right 9 is less than left 10.
             l[at] = "window-rect: 10 10 9 20";
             return at + 1;
         },
         "window-rect: right lies left of left"},
        {"a window passed over beyond their number",
         [](Lines& l) {
             const std::size_t at = indexOf(l, "passed-over: ");
             l[at] = "passed-over: 1";
             // The window lines directly follow their count, so the second one sits two lines
             // below it, which is line at + 3.
             return at + 3;
         },
         "passed-over-window beyond passed-over: 1"},
        {"a window passed over for no reason the report knows",
         [](Lines& l) {
             const std::size_t at = indexOf(l, "passed-over-window: ");
             l[at] = "passed-over-window: 0x3c4d hidden title";
             return at + 1;
         },
         "passed-over-window: \"hidden\""},
        {"fewer windows passed over than their number",
         [](Lines& l) {
             // Removes the first window line, leaving one line against a count of 2.
             l.erase(l.begin() + indexOf(l, "passed-over-window: "));
             return 0;
         },
         "passed-over-window 2 missing (passed-over: 2"},
        {"a cover with three numbers",
         [](Lines& l) {
             const std::size_t at = indexOf(l, "view-covers: ");
             // The second rectangle, after the "; " separator, has three numbers.
             l[at] = "view-covers: 0 0 300 120; 1 2 3";
             return at + 1;
         },
         "view-covers: rectangle 2: wants 4 numbers, has 3"},
        {"cut short inside a board",
         [&](Lines& l) {
             l.resize(cellRow(l, "board 2", 4) + 1);
             // The last kept line is board 2's row 4; its line number equals the number of lines
             // kept.
             return l.size();
         },
         "board 2: the text ends after 4 of 11 rows of cells"},
        {"cut short before a board's read line",
         [](Lines& l) {
             l.resize(indexOf(l, "board 2") + 1);
             return l.size();
         },
         "board 2: the text ends before its read: line"},
        {"cut short inside a burst",
         [](Lines& l) {
             // Keeps only burst 1's first pair. The reason is reported on the burst heading, not
             // on the end of the text.
             l.resize(indexOf(l, "pair: ") + 1);
             return indexOf(l, "burst 1") + 1;
         },
         "burst 1: pairs: 2 but 1 pair lines"},
        {"cut short after a board",
         [](Lines& l) {
             l.resize(indexOf(l, "board 2"));
             return 0;
         },
         "board 2 missing (reads: 2 on line"},
        {"cut short before the second burst",
         [](Lines& l) {
             l.resize(indexOf(l, "burst 2"));
             return 0;
         },
         "burst 2 missing (bursts: 2 on line"},
        {"a burst without its pair count",
         [](Lines& l) {
             // Searches from burst 2's heading, so burst 1's pair count is left in place.
             l.erase(l.begin() + indexOf(l, "pairs: ", indexOf(l, "burst 2")));
             return indexOf(l, "burst 2") + 1;
         },
         "burst 2: pairs missing"},
        {"a pair in column 20",
         [](Lines& l) {
             const std::size_t at = indexOf(l, "pair: ");
             // Column 20 is one past 19.
             l[at] = "pair: 20 2 5 2 110 240 170 240";
             return at + 1;
         },
         "burst 1: pair: a column is outside 1..19"},
        {"a pair in row 0",
         [](Lines& l) {
             const std::size_t at = indexOf(l, "pair: ");
             // Row 0 is one below 1.
             l[at] = "pair: 3 0 5 2 110 240 170 240";
             return at + 1;
         },
         "burst 1: pair: a row is outside 1..11"},
        {"boards out of order",
         [](Lines& l) {
             const std::size_t at = indexOf(l, "board 2");
             l[at] = "board 3";
             return at + 1;
         },
         "board 3 where board 2 belongs"},
        {"more boards than the reads",
         [](Lines& l) {
             const std::size_t at = indexOf(l, "reads: ");
             // The board that has no read to belong to is blamed on its own heading.
             l[at] = "reads: 1";
             return indexOf(l, "board 2") + 1;
         },
         "board 2 beyond reads: 1"},
        {"more reads than a report holds",
         [](Lines& l) {
             const std::size_t at = indexOf(l, "reads: ");
             // One past the 10000 bound.
             l[at] = "reads: 10001";
             return at + 1;
         },
         "reads: \"10001\" is outside 0..10000"},
        {"more pairs than a board holds",
         [](Lines& l) {
             const std::size_t at = indexOf(l, "pairs: ");
             // One past the bound of 104 that the reason names.
             l[at] = "pairs: 105";
             return at + 1;
         },
         "burst 1: pairs: \"105\" is outside 0..104"},
        {"a number past 64 bits",
         [](Lines& l) {
             const std::size_t at = indexOf(l, "press-tick: ");
             // Too long for 64 bits. The reason quotes only the first 24 digits followed by "...",
             // against the uint32 bound.
             l[at] = "press-tick: 123456789012345678901234567890";
             return at + 1;
         },
         "press-tick: \"123456789012345678901234...\" is outside 0..4294967295"},
        {"an unknown escape",
         [](Lines& l) {
             const std::size_t at = indexOf(l, "title: ");
             // A single backslash before 'g' is no escape the reader knows; the writer doubles
             // backslashes, as the layout test shows.
             l[at] = "title: C:\\games";
             return at + 1;
         },
         "title: has an unknown escape \"\\g\""},
        {"a key given twice",
         [](Lines& l) {
             const std::size_t at = indexOf(l, "bursts: ");
             // The inserted copy comes after the written client-rect, so the reason points at this
             // second one.
             l.insert(l.begin() + at, "client-rect: 0 0 1 1");
             return at + 1;
         },
         "client-rect appears twice"},
        {"a newer layout",
         [](Lines& l) {
             const std::size_t at = indexOf(l, "report: ");
             l[at] = "report: 2";
             return at + 1;
         },
         "report: version 2 is not the 1 this reader knows"},
        {"an unknown word",
         [](Lines& l) {
             const std::size_t at = indexOf(l, "end: ");
             // The first "end: " line belongs to burst 1, since burst 1 comes before burst 2.
             l[at] = "end: exploded";
             return at + 1;
         },
         "burst 1: end: \"exploded\" is not one of its words"},
        {"a stray line",
         [](Lines& l) {
             const std::size_t at = indexOf(l, "iconic: ");
             // A bare line of numbers among the window keys.
             l.insert(l.begin() + at, "3 4 5");
             return at + 1;
         },
         "neither \"key: value\" nor a board or burst heading"},
        {"not a report at all",
         [](Lines& l) {
             // Keeps only the paragraph, so no "report:" line is left.
             l.resize(indexOf(l, "report: "));
             return 0;
         },
         "no \"report:\" line"},
    };

    // Written once; each case edits its own copy.
    const Lines written = linesOf(textOf(formatReport(richRecord(), xpFacts())));
    for (const Case& c : cases) {
        Lines lines = written;
        const std::size_t line = c.edit(lines);
        const ReportParse parsed = parseReport(bytesOf(joined(lines)));
        EXPECT_FALSE(parsed.ok) << c.what;
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << c.what << ": " << parsed.error;
        if (line != 0) {
            // The reason must begin with "line N:", giving the line the edit returned.
            EXPECT_EQ(parsed.error.find("line " + std::to_string(line) + ":"), 0u) << c.what << ": " << parsed.error;
        }
        // The reason must be a single line with no CR or LF.
        EXPECT_EQ(parsed.error.find_first_of("\r\n"), std::string::npos) << c.what << ": " << parsed.error;
    }
}

}  // namespace
}  // namespace morvish
