/*
 * Reads a diagnostic report's text back into a ParsedReport for the replay, in one pass over its
 * lines. parseReport strips a byte-order mark and hands the text to ReportParser. ReportParser
 * skips everything before the first "report:" line, then sends each line to a top-level key, a
 * "board N" block, a "burst N" block or a passed-over window. Small readers return an empty string
 * or a problem, and the first problem ends the parse with a message naming its line. The declared
 * counts of reads, bursts, pairs and passed-over windows are held and checked against what was
 * found: pairs when each burst closes, the rest at the end.
 */
#include "report/report_parser.h"

#include <array>
#include <bitset>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "gamewin/windows_above.h"
#include "platform/utf16.h"

namespace morvish {

namespace {

// Screen and client coordinates, with room for a minimised window's (-32000, -32000)
// and for any desktop there is.
constexpr std::int64_t kCoordinateLimit = 1 << 20;
// This bounds the DPI values (from 0 up to it) and the system metrics (from minus it up to it).
constexpr std::int64_t kMetricLimit = 10000;
// It fits in int64, so readInteger can range-check a full uint32 without overflow.
constexpr std::int64_t kMaxUint32 = std::numeric_limits<std::uint32_t>::max();

// Each value's number indexes kKeyNames, seen_ and seenLine_, and Count is the number of keys. A
// new key therefore goes before Count, with its name at the same place in kKeyNames.
enum class Key {
    Report, Morvish, Bits, Windows, ServicePack, WindowsFromSystem, DpiSeen, SystemDpi, Composition,
    CaptionHeight, BorderWidth, BorderHeight, FixedFrameWidth, FixedFrameHeight, SizeFrameWidth, SizeFrameHeight,
    Present, PressTime, PressTick, GameFound, WindowHandle, Title, ClassName, Executable, WindowRect, ClientRect,
    ClientOrigin, Iconic, Template, LaterRead, Reads, Bursts, WatchEnd, Answer, AnswerMs, PassedOver, ViewScreen,
    ViewCovers,
    Count
};

// The names must stay in Key's order, because keyNamed turns a name's index straight into a Key.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "report", "morvish", "bits", "windows", "service-pack", "windows-from-system", "dpi-seen", "system-dpi",
    "composition", "caption-height", "border-width", "border-height", "fixed-frame-width", "fixed-frame-height",
    "size-frame-width", "size-frame-height", "present", "press-time", "press-tick", "game-found", "window-handle",
    "title", "class-name", "executable", "window-rect", "client-rect", "client-origin", "iconic", "template",
    "later-read", "reads", "bursts", "watch-end", "answer", "answer-ms", "passed-over", "view-screen", "view-covers",
};

// One line each, after passed-over: gives their number.
constexpr std::string_view kPassedOverWindowKey = "passed-over-window";

// What the replay cannot do without.
constexpr Key kRequiredKeys[] = {Key::Report, Key::WindowRect, Key::ClientRect, Key::ClientOrigin, Key::Template,
                                 Key::Reads, Key::Bursts};

// These are the keys inside a burst block. Only Pair may repeat within one burst.
enum class BurstKey { StartMs, EndMs, End, TilesLeft, Refusal, Pairs, Pair, Count };

constexpr std::array<std::string_view, static_cast<std::size_t>(BurstKey::Count)> kBurstKeyNames = {
    "start-ms", "end-ms", "end", "tiles-left", "refusal", "pairs", "pair",
};

constexpr std::size_t indexOf(Key key) { return static_cast<std::size_t>(key); }
constexpr std::string_view nameOf(Key key) { return kKeyNames[indexOf(key)]; }

// A linear search of the names. A name not listed gives nullopt, which parseLine takes as a later
// version's key rather than an error.
template <typename KeyEnum, std::size_t N>
std::optional<KeyEnum> keyNamed(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) return static_cast<KeyEnum>(i);
    }
    return std::nullopt;
}

// The enum values are numbered from 0 without gaps; the writer names each.
template <typename Enum>
std::optional<Enum> enumNamed(std::string_view word) {
    // Asks reportWord for 0, 1, 2 and so on, and stops at the first empty word. For WatchEnd,
    // which has ten values, a word matching none ends the search at 10 with nullopt.
    for (int i = 0;; ++i) {
        const std::string_view name = reportWord(static_cast<Enum>(i));
        if (name.empty()) return std::nullopt;
        if (name == word) return static_cast<Enum>(i);
    }
}

// A piece of hostile text, fit for a one-line English message.
std::string shown(std::string_view text) {
    constexpr std::size_t kShownBytes = 24;
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < kShownBytes; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        out += byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?';
    }
    if (text.size() > kShownBytes) out += "...";
    return out + "\"";
}

// substr clamps to the text's size, so a text shorter than the prefix simply compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// An empty text counts as blank.
bool isBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// The space-separated words of a value.
class Words {
public:
    explicit Words(std::string_view text) : text_(text) {}

    // at_ stays just past the word returned, and the next call resumes there. Only spaces and tabs
    // separate words, and trailing ones make the next call return false.
    bool next(std::string_view& word) {
        const std::size_t start = text_.find_first_not_of(" \t", at_);
        if (start == std::string_view::npos) return false;
        std::size_t end = text_.find_first_of(" \t", start);
        if (end == std::string_view::npos) end = text_.size();
        word = text_.substr(start, end - start);
        at_ = end;
        return true;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// A number within [low, high]; the problem, or empty when it is one.
std::string readInteger(std::string_view word, std::int64_t low, std::int64_t high, std::int64_t& out) {
    // from_chars takes neither a "+" sign nor leading space, and the end check rejects trailing
    // bytes. So "12a" is not a number, while twenty nines is outside the range. out is written
    // only when there is no problem.
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error == std::errc::invalid_argument || end != word.data() + word.size()) {
        return shown(word) + " is not a number";
    }
    if (error == std::errc::result_out_of_range || value < low || value > high) {
        return shown(word) + " is outside " + std::to_string(low) + ".." + std::to_string(high);
    }
    out = value;
    return {};
}

// Exactly out.size() numbers within [low, high].
template <std::size_t N>
std::string readIntegers(std::string_view value, std::int64_t low, std::int64_t high, std::array<std::int64_t, N>& out) {
    // Stops at the first bad word or at the first word past N. Elements of out before that point
    // may already be set.
    Words words(value);
    std::string_view word;
    std::size_t count = 0;
    while (words.next(word)) {
        if (count == N) return "wants " + std::to_string(N) + " numbers, has more";
        std::string problem = readInteger(word, low, high, out[count]);
        if (!problem.empty()) return problem;
        ++count;
    }
    if (count < N) return "wants " + std::to_string(N) + " numbers, has " + std::to_string(count);
    return {};
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The size is checked before anything is allocated. Two digits make one byte, high digit first, in
// either case: "a0FF" gives 0xa0 and 0xff. An empty value gives no bytes, which means no template.
std::string readHexBytes(std::string_view value, std::vector<std::uint8_t>& out) {
    if (value.size() % 2 != 0) return "has an odd number of hexadecimal digits";
    if (value.size() / 2 > kReportMaxTemplateBytes) {
        return "holds more than " + std::to_string(kReportMaxTemplateBytes) + " bytes";
    }
    out.clear();
    out.reserve(value.size() / 2);
    for (std::size_t i = 0; i < value.size(); i += 2) {
        const int high = hexDigit(value[i]);
        const int low = hexDigit(value[i + 1]);
        if (high < 0 || low < 0) return shown(value.substr(i, 2)) + " is not hexadecimal";
        out.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return {};
}

// The writer escapes \, CR and LF so that one value is one line.
std::string readText(std::string_view value, std::string& out) {
    // Bytes other than a backslash pass through unchanged, so UTF-8 text survives. "a\nb" as
    // written (a backslash, then n) gives a, LF, b. A trailing lone backslash or any other escape
    // fails.
    out.clear();
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            out += value[i];
            continue;
        }
        if (++i == value.size()) return "ends in a lone backslash";
        switch (value[i]) {
            case '\\': out += '\\'; break;
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            default: return "has an unknown escape " + shown(value.substr(i - 1, 2));
        }
    }
    return {};
}

// Case matters: "Yes" fails.
std::string readYesNo(std::string_view value, bool& out) {
    if (value == "yes" || value == "no") {
        out = value == "yes";
        return {};
    }
    return "wants yes or no, has " + shown(value);
}

template <typename Enum>
std::string readWord(std::string_view value, Enum& out) {
    const std::optional<Enum> found = enumNamed<Enum>(value);
    if (!found) return shown(value) + " is not one of its words";
    out = *found;
    return {};
}

// Takes exactly one number from 0 to 4294967295. out is set even when a problem is returned. Every
// caller then fails through check and the parse stops, so that value is never kept.
std::string readUint32(std::string_view value, std::uint32_t& out) {
    std::array<std::int64_t, 1> number{};
    std::string problem = readIntegers(value, 0, kMaxUint32, number);
    out = static_cast<std::uint32_t>(number[0]);
    return problem;
}

// Works like readUint32 with the caller's bounds: the metrics allow negative values, the DPI
// values do not.
std::string readInt32(std::string_view value, std::int64_t low, std::int64_t high, std::int32_t& out) {
    std::array<std::int64_t, 1> number{};
    std::string problem = readIntegers(value, low, high, number);
    out = static_cast<std::int32_t>(number[0]);
    return problem;
}

// Both corners must lie within ±2^20 (1048576). A rectangle with right equal to left, or bottom
// equal to top, is empty and passes.
std::string readRect(std::string_view value, Rect& out) {
    std::array<std::int64_t, 4> n{};
    std::string problem = readIntegers(value, -kCoordinateLimit, kCoordinateLimit, n);
    if (!problem.empty()) return problem + " (left top right bottom)";
    if (n[2] < n[0] || n[3] < n[1]) return "right lies left of left or bottom above top";
    out = {static_cast<std::int32_t>(n[0]), static_cast<std::int32_t>(n[1]), static_cast<std::int32_t>(n[2]),
           static_cast<std::int32_t>(n[3])};
    return {};
}

std::string readPoint(std::string_view value, Point& out) {
    std::array<std::int64_t, 2> n{};
    std::string problem = readIntegers(value, -kCoordinateLimit, kCoordinateLimit, n);
    if (!problem.empty()) return problem + " (x y)";
    out = {static_cast<std::int32_t>(n[0]), static_cast<std::int32_t>(n[1])};
    return {};
}

// The first two parts end at the next '.', and the last takes the rest. "5.1.2600" gives 5, then
// 1, then 2600. "5.1" fails because the second dot is missing, and "5.1.2600.1" fails because
// "2600.1" is not a number.
std::string readWindowsVersion(std::string_view value, SystemFacts& facts) {
    std::array<std::uint32_t*, 3> parts = {&facts.windowsMajor, &facts.windowsMinor, &facts.windowsBuild};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t dot = i + 1 < parts.size() ? value.find('.') : value.size();
        if (dot == std::string_view::npos) return "wants major.minor.build";
        std::int64_t number = 0;
        std::string problem = readInteger(value.substr(0, dot), 0, kMaxUint32, number);
        if (!problem.empty()) return problem + " (major.minor.build)";
        *parts[i] = static_cast<std::uint32_t>(number);
        value.remove_prefix(dot == value.size() ? dot : dot + 1);
    }
    return {};
}

// The writer's words map by position to -1, 0 and 1. A bare -1, 0 or 1 is accepted too.
std::string readComposition(std::string_view value, std::int32_t& out) {
    constexpr std::array<std::string_view, 3> kWords = {"unavailable", "off", "on"};  // -1, 0, 1
    for (std::size_t i = 0; i < kWords.size(); ++i) {
        if (value == kWords[i]) {
            out = static_cast<std::int32_t>(i) - 1;
            return {};
        }
    }
    return readInt32(value, -1, 1, out);
}

// YYYY-MM-DD HH:MM:SS.mmm
std::string readLocalTime(std::string_view value, LocalTime& out) {
    // Each '0' in the shape wants a digit, and each other character must match exactly, so the
    // field lambda can then add up digits without checks.
    constexpr std::string_view kShape = "0000-00-00 00:00:00.000";
    if (value.size() != kShape.size()) return "wants YYYY-MM-DD HH:MM:SS.mmm";
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const bool digit = value[i] >= '0' && value[i] <= '9';
        if (kShape[i] == '0' ? !digit : value[i] != kShape[i]) return "wants YYYY-MM-DD HH:MM:SS.mmm";
    }
    const auto field = [&](std::size_t at, std::size_t length) {
        std::int32_t number = 0;
        for (std::size_t i = at; i < at + length; ++i) number = number * 10 + (value[i] - '0');
        return number;
    };
    LocalTime t{field(0, 4), field(5, 2), field(8, 2), field(11, 2), field(14, 2), field(17, 2), field(20, 3)};
    // Only upper bounds are checked, so a month or day of 0 passes, as a LocalTime at its defaults
    // holds.
    if (t.month > 12 || t.day > 31 || t.hour > 23 || t.minute > 59 || t.second > 59) {
        return "is not a time of day: " + shown(value);
    }
    out = t;
    return {};
}

std::string readHandle(std::string_view value, WindowHandle& out) {
    // At most two digits are allowed per byte of uintptr_t (8 on a 32-bit build, 16 on a 64-bit
    // one), so the shifts below cannot overflow. "0x" alone is refused by the size check.
    if (!startsWith(value, "0x") || value.size() < 3 || value.size() > 2 + 2 * sizeof(std::uintptr_t)) {
        return "wants 0x and up to " + std::to_string(2 * sizeof(std::uintptr_t)) + " hexadecimal digits";
    }
    std::uintptr_t number = 0;
    for (const char c : value.substr(2)) {
        const int digit = hexDigit(c);
        if (digit < 0) return shown(value) + " is not hexadecimal";
        number = number << 4 | static_cast<std::uintptr_t>(digit);
    }
    out = static_cast<WindowHandle>(number);
    return {};
}

// The lines of the text, numbered from 1, without their line ends.
class LineCursor {
public:
    // Splits on LF and drops one CR before it, so CRLF and LF texts read alike. A final line end
    // yields no extra empty line, because at_ then reaches the text's size.
    explicit LineCursor(std::string_view text) : text_(text) {}

    bool next(std::string_view& line) {
        if (at_ >= text_.size()) return false;
        std::size_t end = text_.find('\n', at_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(at_, end - at_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        at_ = end + 1;
        ++number_;
        return true;
    }

    // The number of the line last returned, 0 before the first. Every failHere message uses it.
    std::size_t number() const { return number_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t number_ = 0;
};

// Holds the state of the parse: which top-level keys were seen and on which line, the counts
// declared so far, and the burst now open. The open burst's fields go to
// report_.record.bursts.back().
class ReportParser {
public:
    explicit ReportParser(std::string_view text) : lines_(text) {}

    // report_ is moved out only on success. On failure the result carries just the message.
    ReportParse run() {
        ReportParse result;
        result.ok = parse();
        if (result.ok) {
            result.report = std::move(report_);
        } else {
            result.error = std::move(error_);
        }
        return result;
    }

private:
    // The paragraph before the first "report:" line is skipped unread. That line then goes through
    // parseLine like any other, so the version is checked first.
    bool parse() {
        std::string_view line;
        do {
            if (!lines_.next(line)) return fail("no \"report:\" line: not a diagnostic report");
        } while (!startsWith(line, "report:"));

        do {
            if (!parseLine(line)) return false;
        } while (lines_.next(line));
        return closeBurst() && checkComplete();
    }

    // A line without a colon can only be a heading. A line with one splits at its first colon, so
    // values such as titles may hold colons. One space after the colon is dropped, and any further
    // spaces stay part of the value.
    bool parseLine(std::string_view line) {
        if (isBlank(line)) return true;
        if (line.find(':') == std::string_view::npos) {
            // A heading closes any open burst first, so that burst's pair count is checked before
            // the next block starts.
            if (startsWith(line, "board ")) return closeBurst() && parseBoard(line.substr(6));
            if (startsWith(line, "burst ")) return closeBurst() && openBurst(line.substr(6));
            return failHere("neither \"key: value\" nor a board or burst heading: " + shown(line));
        }
        const std::size_t colon = line.find(':');
        const std::string_view name = line.substr(0, colon);
        std::string_view value = line.substr(colon + 1);
        if (startsWith(value, " ")) value.remove_prefix(1);

        // passed-over-window is not in kKeyNames because it repeats. Like a top-level key, it ends
        // an open burst.
        if (name == kPassedOverWindowKey) return closeBurst() && parsePassedOverWindow(value);
        // While a burst is open, burst keys go to it, and names that are neither burst keys nor
        // top-level keys are skipped without closing it. A top-level key, such as watch-end after
        // the last burst, closes the burst and is then read as top-level.
        if (burstOpen_) {
            if (const auto key = keyNamed<BurstKey>(kBurstKeyNames, name)) return burstField(*key, name, value);
            if (!keyNamed<Key>(kKeyNames, name)) return true;  // a later version's burst key
            if (!closeBurst()) return false;
        }
        if (const auto key = keyNamed<Key>(kKeyNames, name)) return field(*key, name, value);
        return true;  // a later version's key
    }

    bool field(Key key, std::string_view name, std::string_view value) {
        // Each top-level key may appear once. Its line is kept so that the count messages at the
        // end can say where the count was declared.
        if (seen_[indexOf(key)]) return failHere(std::string(name) + " appears twice");
        seen_[indexOf(key)] = true;
        seenLine_[indexOf(key)] = lines_.number();
        return check(name, fieldProblem(key, value));
    }

    // Each case reads its value straight into report_ or into a declared count. An empty string
    // means no problem.
    std::string fieldProblem(Key key, std::string_view value) {
        SystemFacts& facts = report_.facts;
        HomeRecord& record = report_.record;
        switch (key) {
            case Key::Report: {
                std::int32_t version = 0;
                std::string problem = readInt32(value, 0, std::numeric_limits<std::int32_t>::max(), version);
                // Only this reader's own version is accepted. Unknown keys are skipped, so a
                // version that changed the layout is refused instead.
                if (problem.empty() && version != kReportVersion) {
                    problem = "version " + std::to_string(version) + " is not the " +
                              std::to_string(kReportVersion) + " this reader knows";
                }
                return problem;
            }
            case Key::Morvish: return readText(value, facts.version);
            case Key::Bits: return readInt32(value, 0, 64, facts.bits);
            case Key::Windows: return readWindowsVersion(value, facts);
            case Key::ServicePack: return readText(value, facts.servicePack);
            case Key::WindowsFromSystem: return readYesNo(value, facts.versionFromSystem);
            case Key::DpiSeen: return readInt32(value, 0, kMetricLimit, facts.dpiSeen);
            case Key::SystemDpi: return readInt32(value, 0, kMetricLimit, facts.systemDpi);
            case Key::Composition: return readComposition(value, facts.composition);
            case Key::CaptionHeight: return readInt32(value, -kMetricLimit, kMetricLimit, facts.captionHeight);
            case Key::BorderWidth: return readInt32(value, -kMetricLimit, kMetricLimit, facts.borderWidth);
            case Key::BorderHeight: return readInt32(value, -kMetricLimit, kMetricLimit, facts.borderHeight);
            case Key::FixedFrameWidth: return readInt32(value, -kMetricLimit, kMetricLimit, facts.fixedFrameWidth);
            case Key::FixedFrameHeight: return readInt32(value, -kMetricLimit, kMetricLimit, facts.fixedFrameHeight);
            case Key::SizeFrameWidth: return readInt32(value, -kMetricLimit, kMetricLimit, facts.sizeFrameWidth);
            case Key::SizeFrameHeight: return readInt32(value, -kMetricLimit, kMetricLimit, facts.sizeFrameHeight);
            case Key::Present: return readYesNo(value, record.present);
            case Key::PressTime: return readLocalTime(value, record.pressTime);
            case Key::PressTick: return readUint32(value, record.pressTick);
            case Key::GameFound: return readYesNo(value, record.gameFound);
            case Key::WindowHandle: return readHandle(value, record.window.handle);
            case Key::Title: return readText(value, record.window.title);
            case Key::ClassName: return readText(value, record.window.className);
            case Key::Executable: return readText(value, record.window.executable);
            case Key::WindowRect: return readRect(value, record.window.windowRect);
            case Key::ClientRect: return readRect(value, record.window.clientRect);
            case Key::ClientOrigin: return readPoint(value, record.window.clientOrigin);
            case Key::Iconic: return readYesNo(value, record.window.iconic);
            case Key::Template: return readHexBytes(value, record.emptyTemplate);
            case Key::LaterRead: return readYesNo(value, record.laterRead);
            case Key::Reads: return readCount(value, kReportMaxReads, declaredReads_);
            case Key::Bursts: return readCount(value, kReportMaxBursts, declaredBursts_);
            case Key::WatchEnd: return readWord(value, record.watchEnd);
            case Key::Answer: {
                std::string answer;
                std::string problem = readText(value, answer);
                // Texts are read as UTF-8, but the answer is kept in the record as UTF-16.
                record.answer = toUtf16(answer);
                return problem;
            }
            case Key::AnswerMs: return readUint32(value, record.answerMs);
            case Key::PassedOver: return readCount(value, kWindowsJudgedPerHome, declaredPassedOver_);
            case Key::ViewScreen: return readViewScreen(value, record.firstView);
            case Key::ViewCovers: return readViewCovers(value, record.firstView);
            case Key::Count: break;
        }
        return {};
    }

    static std::string readViewScreen(std::string_view value, CaptureView& view) {
        // "none" leaves view.screen as it was.
        if (value == "none") return {};
        Rect screen;
        std::string problem = readRect(value, screen);
        if (problem.empty()) view.screen = screen;
        return problem;
    }

    // Rectangles separated by ";".
    static std::string readViewCovers(std::string_view value, CaptureView& view) {
        // "0 0 300 120; 700 0 800 40" gives two rectangles, with the space after ';' skipped by
        // readRect's word splitting. The limit is checked before each rectangle, so
        // kWindowsAboveLimit rectangles pass and one more fails. Covers are appended to whatever
        // view.covers already holds.
        if (isBlank(value)) return {};
        std::size_t at = 0;
        while (at <= value.size()) {
            std::size_t end = value.find(';', at);
            if (end == std::string_view::npos) end = value.size();
            if (view.covers.size() == kWindowsAboveLimit) {
                return "more than " + std::to_string(kWindowsAboveLimit) + " rectangles";
            }
            Rect cover;
            std::string problem = readRect(value.substr(at, end - at), cover);
            if (!problem.empty()) return "rectangle " + std::to_string(view.covers.size() + 1) + ": " + problem;
            view.covers.push_back(cover);
            at = end + 1;
        }
        return {};
    }

    // "passed-over-window: 0x1a2b no-panel title to the end of the line".
    bool parsePassedOverWindow(std::string_view value) {
        // Needs passed-over on an earlier line and refuses lines beyond its count. The title is
        // the rest of the line after the reason's word, found from where that word sits inside
        // value, with one space dropped. So "0x3c4d no-panel a b" keeps the title "a b", inner
        // space and all.
        std::vector<PassedOverWindow>& windows = report_.record.passedOver;
        const std::string where(kPassedOverWindowKey);
        if (!seen_[indexOf(Key::PassedOver)]) return failHere(where + " before passed-over");
        if (windows.size() == declaredPassedOver_) {
            return failHere(where + " beyond passed-over: " + std::to_string(declaredPassedOver_));
        }
        Words words(value);
        std::string_view handle, why;
        if (!words.next(handle) || !words.next(why)) return failHere(where + ": wants a handle and a reason");
        PassedOverWindow window;
        if (!check(where, readHandle(handle, window.handle)) || !check(where, readWord(why, window.why))) return false;
        std::string_view title = value.substr(static_cast<std::size_t>(why.data() + why.size() - value.data()));
        if (startsWith(title, " ")) title.remove_prefix(1);
        if (!check(where, readText(title, window.title))) return false;
        windows.push_back(std::move(window));
        return true;
    }

    // The declared count may run from 0 up to most; passed-over, for one, may declare up to
    // kWindowsJudgedPerHome, 8.
    static std::string readCount(std::string_view value, std::size_t most, std::size_t& out) {
        std::array<std::int64_t, 1> number{};
        std::string problem = readIntegers(value, 0, static_cast<std::int64_t>(most), number);
        out = static_cast<std::size_t>(number[0]);
        return problem;
    }

    // "board N", then "read: ms outcome" and 11 rows of 19 cells.
    bool parseBoard(std::string_view numberText) {
        // Boards must be numbered 1, 2, 3 and so on, in order. When reads came earlier, a board
        // past its count fails here; when reads comes later, checkComplete compares the counts.
        // The read: line and the rows are taken straight from the cursor rather than through
        // parseLine, so no blank line may sit inside a block.
        std::vector<RecordedRead>& reads = report_.record.reads;
        const std::string board = "board " + std::to_string(reads.size() + 1);
        std::int64_t number = 0;
        if (!check("board", readInteger(numberText, 1, kReportMaxReads, number))) return false;
        if (static_cast<std::size_t>(number) != reads.size() + 1) {
            return failHere("board " + std::to_string(number) + " where " + board + " belongs");
        }
        if (seen_[indexOf(Key::Reads)] && reads.size() == declaredReads_) {
            return failHere(board + " beyond reads: " + std::to_string(declaredReads_));
        }

        RecordedRead read;
        std::string_view line;
        if (!lines_.next(line)) return failHere(board + ": the text ends before its read: line");
        if (!startsWith(line, "read:")) return failHere(board + " wants its read: line (ms outcome)");
        // "read: 3400 moving" gives ms 3400 and Moving. A third word fails.
        Words words(line.substr(5));
        std::string_view ms, outcome, extra;
        if (!words.next(ms) || !words.next(outcome) || words.next(extra)) {
            return failHere(board + ": read: wants ms and outcome");
        }
        std::int64_t msNumber = 0;
        if (!check(board + ": read", readInteger(ms, 0, kMaxUint32, msNumber))) return false;
        if (!check(board + ": read", readWord(outcome, read.outcome))) return false;
        read.ms = static_cast<std::uint32_t>(msNumber);

        for (std::int32_t row = 1; row <= kRows; ++row) {
            if (!lines_.next(line)) {
                return failHere(board + ": the text ends after " + std::to_string(row - 1) + " of " +
                                std::to_string(kRows) + " rows of cells");
            }
            std::array<std::int64_t, kColumns> cells{};
            // Each row wants exactly kColumns numbers, each from kHiddenCell up to kCellCount.
            const std::string problem = readIntegers(line, kHiddenCell, kCellCount, cells);
            if (!check(board + " row " + std::to_string(row) + " of cells", problem)) return false;
            for (std::int32_t column = 1; column <= kColumns; ++column) {
                // Columns and rows count from 1 here, as in the text, and the result of flatIndex
                // is shifted down by one to index the array.
                read.cells[flatIndex(column, row) - 1] = static_cast<std::int16_t>(cells[column - 1]);
            }
        }
        reads.push_back(read);
        return true;
    }

    bool openBurst(std::string_view numberText) {
        // Bursts are numbered like boards. The heading's line is kept for the pair-count message
        // when the burst closes, and the burst's seen keys start empty again.
        std::vector<RecordedBurst>& bursts = report_.record.bursts;
        const std::string burst = "burst " + std::to_string(bursts.size() + 1);
        std::int64_t number = 0;
        if (!check("burst", readInteger(numberText, 1, kReportMaxBursts, number))) return false;
        if (static_cast<std::size_t>(number) != bursts.size() + 1) {
            return failHere("burst " + std::to_string(number) + " where " + burst + " belongs");
        }
        if (seen_[indexOf(Key::Bursts)] && bursts.size() == declaredBursts_) {
            return failHere(burst + " beyond bursts: " + std::to_string(declaredBursts_));
        }
        bursts.emplace_back();
        burstOpen_ = true;
        burstLine_ = lines_.number();
        burstSeen_.reset();
        return true;
    }

    bool burstField(BurstKey key, std::string_view name, std::string_view value) {
        RecordedBurst& burst = report_.record.bursts.back();
        // where names the burst by its number, such as "burst 2: end", for messages. Every key but
        // pair may appear once per burst.
        const std::string where = "burst " + std::to_string(report_.record.bursts.size()) + ": " + std::string(name);
        const auto index = static_cast<std::size_t>(key);
        if (key != BurstKey::Pair && burstSeen_[index]) return failHere(where + " appears twice");
        burstSeen_[index] = true;
        switch (key) {
            case BurstKey::StartMs: return check(where, readUint32(value, burst.startMs));
            case BurstKey::EndMs: return check(where, readUint32(value, burst.endMs));
            case BurstKey::End: return check(where, readWord(value, burst.end));
            case BurstKey::TilesLeft: return check(where, readInt32(value, 0, kCellCount, burst.tilesLeft));
            case BurstKey::Refusal: return check(where, readWord(value, burst.refusal));
            // declaredPairs_ is shared by all bursts. closeBurst insists this key was seen in the
            // current burst, so the count it compares is always this burst's own.
            case BurstKey::Pairs: return check(where, readCount(value, kReportMaxPairs, declaredPairs_));
            case BurstKey::Pair: return parsePair(where, value, burst.pairs);
            case BurstKey::Count: break;
        }
        return true;
    }

    // column row column row x y x y
    bool parsePair(const std::string& where, std::string_view value, std::vector<ClickedPair>& pairs) {
        // "3 2 5 2 110 240 170 240" gives the cells (3, 2) and (5, 2), clicked at the client
        // points (110, 240) and (170, 240). Columns and rows must lie on the board, while the
        // points need only lie within the coordinate limit. The pair limit is checked before
        // reading, so kReportMaxPairs pairs pass and one more fails.
        if (pairs.size() == kReportMaxPairs) return failHere(where + ": more than " + std::to_string(kReportMaxPairs));
        std::array<std::int64_t, 8> n{};
        std::string problem = readIntegers(value, -kCoordinateLimit, kCoordinateLimit, n);
        if (problem.empty() && (n[0] < 1 || n[0] > kColumns || n[2] < 1 || n[2] > kColumns)) {
            problem = "a column is outside 1.." + std::to_string(kColumns);
        }
        if (problem.empty() && (n[1] < 1 || n[1] > kRows || n[3] < 1 || n[3] > kRows)) {
            problem = "a row is outside 1.." + std::to_string(kRows);
        }
        if (!problem.empty()) return check(where, problem + " (column row column row x y x y)");
        const auto i32 = [&](std::size_t i) { return static_cast<std::int32_t>(n[i]); };
        pairs.push_back({{i32(0), i32(1)}, {i32(2), i32(3)}, {i32(4), i32(5)}, {i32(6), i32(7)}});
        return true;
    }

    // A burst ends at the next heading, a key outside bursts or the end of the text.
    bool closeBurst() {
        // Called before each heading, before passed-over-window and top-level keys, and once at
        // the text's end. The message names the heading's line through fail rather than failHere,
        // because the current line may lie well past it.
        if (!burstOpen_) return true;
        burstOpen_ = false;
        const std::size_t number = report_.record.bursts.size();
        const std::string burst = "line " + std::to_string(burstLine_) + ": burst " + std::to_string(number);
        if (!burstSeen_[static_cast<std::size_t>(BurstKey::Pairs)]) return fail(burst + ": pairs missing");
        const std::size_t found = report_.record.bursts.back().pairs.size();
        if (found != declaredPairs_) {
            return fail(burst + ": pairs: " + std::to_string(declaredPairs_) + " but " + std::to_string(found) +
                        " pair lines");
        }
        return true;
    }

    // In the order the writer puts them, so that a text cut short names the first thing it lost.
    bool checkComplete() {
        // For reads there must also be at least one board, and the boards and bursts found must
        // match their declared counts. Passed-over windows are counted only when passed-over
        // appeared, since that key is not required.
        const std::string end = " (the text ends at line " + std::to_string(lines_.number()) + ")";
        for (const Key key : kRequiredKeys) {
            if (!seen_[indexOf(key)]) return fail(std::string(nameOf(key)) + " missing" + end);
            if (key == Key::Reads && report_.record.reads.empty()) {
                return fail("board 1 missing: no read to replay" + end);
            }
            if (key == Key::Reads && !checkCount("board", report_.record.reads.size(), key, declaredReads_, end)) {
                return false;
            }
            if (key == Key::Bursts && !checkCount("burst", report_.record.bursts.size(), key, declaredBursts_, end)) {
                return false;
            }
        }
        if (seen_[indexOf(Key::PassedOver)] &&
            !checkCount(kPassedOverWindowKey.data(), report_.record.passedOver.size(), Key::PassedOver,
                        declaredPassedOver_, end)) {
            return false;
        }
        return true;
    }

    // Names the first block missing: "reads: 3" with two boards gives "board 3 missing (reads: 3
    // on line N)".
    bool checkCount(const char* block, std::size_t found, Key key, std::size_t declared, const std::string& end) {
        if (found == declared) return true;
        return fail(std::string(block) + " " + std::to_string(found + 1) + " missing (" + std::string(nameOf(key)) +
                    ": " + std::to_string(declared) + " on line " + std::to_string(seenLine_[indexOf(key)]) + ")" +
                    end);
    }

    // Returns true when problem is empty. Otherwise it records problem, prefixed with where and
    // the current line, and returns false.
    bool check(std::string_view where, const std::string& problem) {
        return problem.empty() || failHere(std::string(where) + ": " + problem);
    }
    bool failHere(const std::string& message) { return fail("line " + std::to_string(lines_.number()) + ": " + message); }
    // Every caller returns false straight away, so the message kept is the first failure's.
    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    LineCursor lines_;
    ParsedReport report_;
    std::string error_;
    // The top-level keys seen so far, by Key's number. seenLine_ holds the line each was seen on.
    std::bitset<indexOf(Key::Count)> seen_;
    std::array<std::size_t, indexOf(Key::Count)> seenLine_{};
    // The counts given by reads, bursts and passed-over, each 0 until its key is read.
    std::size_t declaredReads_ = 0;
    std::size_t declaredBursts_ = 0;
    std::size_t declaredPassedOver_ = 0;
    // Set by openBurst and cleared by closeBurst. burstLine_ is the line of the open burst's
    // heading.
    bool burstOpen_ = false;
    std::size_t burstLine_ = 0;
    std::bitset<static_cast<std::size_t>(BurstKey::Count)> burstSeen_;
    std::size_t declaredPairs_ = 0;
};

}  // namespace

ReportParse parseReport(const std::vector<std::uint8_t>& bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A leading UTF-8 byte-order mark is skipped; text without one is read the same way.
    if (startsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
    return ReportParser(text).run();
}

}  // namespace morvish
