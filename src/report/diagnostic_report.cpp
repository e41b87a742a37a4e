// The report's layout, every key included, is shown in diagnostic_report.h. A
// published key keeps its spelling and meaning; the parser skips keys it does
// not know, so a new key needs no new version.
#include "report/diagnostic_report.h"

#include <cinttypes>
#include <cstdio>

#include "platform/utf16.h"

namespace morvish {

namespace {

// For the player, who opens the file before sending it. The parser skips
// everything before the first "report:" line.
constexpr const char* kPlayerNote[] = {
    "Morvish 诊断报告",
    "这份报告记下了最近一次按 Home 键时本程序看到了什么、做了什么，用来帮我们找出哪里出了错。",
    "文件夹里的图片只是本程序截下的游戏窗口那一块矩形的画面；当时若有别的窗口盖在游戏上，被系统画进了这块矩形（Windows XP 就会这样），那个窗口也会在图片里。",
    "下面的文字只有游戏窗口的标题和程序名、Windows 的版本和显示设置，电脑上别的东西一概没有。",
    "发送方法：把整个文件夹压缩成 zip 文件发给我们，再附上一句话说说出了什么问题。",
    "（以下内容供程序读取，请不要修改。）",
};

// One value is one line: the line ends, and the backslash that marks them, are escaped.
std::string escaped(std::string_view text) {
    std::string out;
    // The output is at least the input's length; each escape adds one byte beyond that.
    out.reserve(text.size());
    for (const char c : text) {
        // Escaping the backslash itself keeps the mapping reversible: a real line feed becomes the
        // two characters backslash and n, while a backslash followed by n becomes three
        // characters, two backslashes and n, so the two never read alike.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string yesNo(bool value) { return value ? "yes" : "no"; }

// Only -1, 0 and 1 get words; any other value is written as its number, so 2 becomes "2" rather
// than being lost.
std::string compositionWord(std::int32_t composition) {
    switch (composition) {
        case -1: return "unavailable";
        case 0: return "off";
        case 1: return "on";
        default: return std::to_string(composition);
    }
}

// Zero-padded fields with three-digit milliseconds; snprintf cuts the text at the 40-byte buffer
// rather than overrunning it if a field is out of range.
std::string localTimeText(const LocalTime& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", static_cast<int>(t.year),
                  static_cast<int>(t.month), static_cast<int>(t.day), static_cast<int>(t.hour),
                  static_cast<int>(t.minute), static_cast<int>(t.second), static_cast<int>(t.milliseconds));
    return text;
}

// The handle is printed as its pointer-sized integer in lowercase hex; the 24-byte buffer fits
// "0x", 16 digits of a 64-bit value and the terminator.
std::string handleText(WindowHandle handle) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%" PRIx64, static_cast<std::uint64_t>(static_cast<std::uintptr_t>(handle)));
    return text;
}

// Four space-separated numbers in left, top, right, bottom order.
std::string rectText(const Rect& r) {
    return std::to_string(r.left) + ' ' + std::to_string(r.top) + ' ' + std::to_string(r.right) + ' ' +
           std::to_string(r.bottom);
}

std::string pointText(const Point& p) { return std::to_string(p.x) + ' ' + std::to_string(p.y); }

// Two lowercase hex digits per byte, high nibble first, so 0xA7 becomes "a7" and an empty vector
// gives an empty value.
std::string hexText(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0x0F];
    }
    return out;
}

// One board row as right-aligned numbers of width 3 joined by single spaces. cells is indexed from
// 0, hence the -1 on the 1-based flat index. A type of 1000 prints as "1000" and widens its
// column; the 8-byte buffer holds up to 7 characters.
std::string cellRowText(const RecordedCells& cells, std::int32_t row) {
    std::string out;
    for (std::int32_t column = 1; column <= kColumns; ++column) {
        char number[8];
        std::snprintf(number, sizeof number, "%3d", static_cast<int>(cells[flatIndex(column, row) - 1]));
        if (column > 1) out += ' ';
        out += number;
    }
    return out;
}

// Both cells as column and row, then the two click points: eight space-separated numbers in all.
std::string pairText(const ClickedPair& pair) {
    return std::to_string(pair.first.column) + ' ' + std::to_string(pair.first.row) + ' ' +
           std::to_string(pair.second.column) + ' ' + std::to_string(pair.second.row) + ' ' +
           pointText(pair.firstPoint) + ' ' + pointText(pair.secondPoint);
}

// The text as it grows, every line ended the way Notepad wants.
class ReportText {
public:
    // The report starts with the UTF-8 byte order mark, so Notepad opens the Chinese note as
    // UTF-8.
    ReportText() { bytes_ = {0xEF, 0xBB, 0xBF}; }

    // No escaping happens here: a value with its own line end would split across lines, so callers
    // pass free text through escaped first.
    void line(std::string_view text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        bytes_.push_back('\r');
        bytes_.push_back('\n');
    }
    // Written as "key: value", with one space after the colon.
    void field(std::string_view key, std::string_view value) { line(std::string(key) + ": " + std::string(value)); }
    void field(std::string_view key, std::int64_t value) { field(key, std::to_string(value)); }

    // Call this once, at the end; afterwards the builder's contents are unspecified.
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// The Windows version is joined as major.minor.build in one field; free text such as the version
// string and service pack is escaped, and numbers are written as they are.
void writeFacts(ReportText& text, const SystemFacts& facts) {
    text.field("morvish", escaped(facts.version));
    text.field("bits", facts.bits);
    text.field("windows", std::to_string(facts.windowsMajor) + '.' + std::to_string(facts.windowsMinor) + '.' +
                              std::to_string(facts.windowsBuild));
    text.field("service-pack", escaped(facts.servicePack));
    text.field("windows-from-system", yesNo(facts.versionFromSystem));
    text.field("dpi-seen", facts.dpiSeen);
    text.field("system-dpi", facts.systemDpi);
    text.field("composition", compositionWord(facts.composition));
    text.field("caption-height", facts.captionHeight);
    text.field("border-width", facts.borderWidth);
    text.field("border-height", facts.borderHeight);
    text.field("fixed-frame-width", facts.fixedFrameWidth);
    text.field("fixed-frame-height", facts.fixedFrameHeight);
    text.field("size-frame-width", facts.sizeFrameWidth);
    text.field("size-frame-height", facts.sizeFrameHeight);
}

// Title, class name and executable are escaped because they come from another program and may hold
// line ends; the handle goes out in hex.
void writeWindow(ReportText& text, const RecordedWindow& window) {
    text.field("window-handle", handleText(window.handle));
    text.field("title", escaped(window.title));
    text.field("class-name", escaped(window.className));
    text.field("executable", escaped(window.executable));
    text.field("window-rect", rectText(window.windowRect));
    text.field("client-rect", rectText(window.clientRect));
    text.field("client-origin", pointText(window.clientOrigin));
    text.field("iconic", yesNo(window.iconic));
}

// The count comes first, then one line per window. The title goes last because it alone may hold
// spaces, so everything after the reason word belongs to it.
void writePassedOver(ReportText& text, const std::vector<PassedOverWindow>& windows) {
    text.field("passed-over", static_cast<std::int64_t>(windows.size()));
    for (const PassedOverWindow& window : windows) {
        text.field("passed-over-window",
                   handleText(window.handle) + ' ' + std::string(reportWord(window.why)) + ' ' + escaped(window.title));
    }
}

// A missing screen rectangle prints as "none". Covers are joined with "; ", so no covers give an
// empty value and two give, for example, "0 0 10 10; 5 5 20 20".
void writeView(ReportText& text, const CaptureView& view) {
    text.field("view-screen", view.screen ? rectText(*view.screen) : std::string("none"));
    std::string covers;
    for (const Rect& cover : view.covers) covers += (covers.empty() ? "" : "; ") + rectText(cover);
    text.field("view-covers", covers);
}

// A section header numbered from 1, then the read's time and outcome word, then kRows lines of
// cell types, top row first.
void writeRead(ReportText& text, std::size_t number, const RecordedRead& read) {
    text.line("board " + std::to_string(number));
    text.field("read", std::to_string(read.ms) + ' ' + std::string(reportWord(read.outcome)));
    for (std::int32_t row = 1; row <= kRows; ++row) text.line(cellRowText(read.cells, row));
}

// The header and timing fields come first, then the pair count followed by exactly that many pair
// lines.
void writeBurst(ReportText& text, std::size_t number, const RecordedBurst& burst) {
    text.line("burst " + std::to_string(number));
    text.field("start-ms", burst.startMs);
    text.field("end-ms", burst.endMs);
    text.field("end", reportWord(burst.end));
    text.field("tiles-left", burst.tilesLeft);
    text.field("refusal", reportWord(burst.refusal));
    text.field("pairs", static_cast<std::int64_t>(burst.pairs.size()));
    for (const ClickedPair& pair : burst.pairs) text.field("pair", pairText(pair));
}

}  // namespace

// Each listed enumerator returns its word; a value outside them falls through to an empty view,
// and the other reportWord overloads below behave the same way.
std::string_view reportWord(ReadOutcome outcome) {
    switch (outcome) {
        case ReadOutcome::Board: return "board";
        case ReadOutcome::NoBoard: return "no-board";
        case ReadOutcome::NoGame: return "no-game";
        case ReadOutcome::Moving: return "moving";
    }
    return {};
}

std::string_view reportWord(RecordedBurstEnd end) {
    switch (end) {
        case RecordedBurstEnd::Running: return "running";
        case RecordedBurstEnd::Cleared: return "cleared";
        case RecordedBurstEnd::NoPairLeft: return "no-pair-left";
        case RecordedBurstEnd::Refused: return "refused";
    }
    return {};
}

std::string_view reportWord(PostRefusal refusal) {
    switch (refusal) {
        case PostRefusal::None: return "none";
        case PostRefusal::GameElevated: return "game-elevated";
        case PostRefusal::GameNotResponding: return "game-not-responding";
        case PostRefusal::Passing: return "passing";
    }
    return {};
}

std::string_view reportWord(WatchEnd end) {
    switch (end) {
        case WatchEnd::NotWatched: return "not-watched";
        case WatchEnd::Watching: return "watching";
        case WatchEnd::Cleared: return "cleared";
        case WatchEnd::Stuck: return "stuck";
        case WatchEnd::ReadCap: return "read-cap";
        case WatchEnd::BurstCap: return "burst-cap";
        case WatchEnd::NoBoard: return "no-board";
        case WatchEnd::NoGame: return "no-game";
        case WatchEnd::NewHome: return "new-home";
        case WatchEnd::DrawingCap: return "drawing-cap";
    }
    return {};
}

std::string_view reportWord(PassedOver why) {
    switch (why) {
        case PassedOver::Minimised: return "minimised";
        case PassedOver::TooSmall: return "too-small";
        case PassedOver::Covered: return "covered";
        case PassedOver::NoPanel: return "no-panel";
    }
    return {};
}

std::vector<std::uint8_t> formatReport(const HomeRecord& record, const SystemFacts& facts) {
    ReportText text;
    // The note's lines go in unescaped, before the "report" key and followed by a blank line, so
    // nothing in them is taken as data.
    for (const char* line : kPlayerNote) text.line(line);
    text.line("");

    // The version key comes first among the keys; it marks where the data starts.
    text.field("report", kReportVersion);
    writeFacts(text, facts);
    text.field("present", yesNo(record.present));
    text.field("press-time", localTimeText(record.pressTime));
    text.field("press-tick", record.pressTick);
    text.field("game-found", yesNo(record.gameFound));
    writeWindow(text, record.window);
    writePassedOver(text, record.passedOver);
    writeView(text, record.firstView);
    text.field("template", hexText(record.emptyTemplate));
    text.field("later-read", yesNo(record.laterRead));

    // Each list is preceded by its count, then its sections numbered from 1 in recorded order.
    text.field("reads", static_cast<std::int64_t>(record.reads.size()));
    for (std::size_t i = 0; i < record.reads.size(); ++i) writeRead(text, i + 1, record.reads[i]);
    text.field("bursts", static_cast<std::int64_t>(record.bursts.size()));
    for (std::size_t i = 0; i < record.bursts.size(); ++i) writeBurst(text, i + 1, record.bursts[i]);

    text.field("watch-end", reportWord(record.watchEnd));
    // The answer goes through toUtf8 and is then escaped, since it may hold line ends.
    text.field("answer", escaped(toUtf8(record.answer)));
    text.field("answer-ms", record.answerMs);
    // The finished bytes are moved out; text is not used after this.
    return text.take();
}

}  // namespace morvish
