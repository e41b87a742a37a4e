/*
 * Turns the program's arguments into an Options value in three stages. readOption consumes one
 * option name plus any values it needs through ArgReader, which walks the argument list with a
 * single cursor. Flags that matter only in combination are recorded in Given. After every argument
 * is read, conflictOf rejects pairs that do not go together and frameOf derives the window frame.
 * The first failure stops parsing and leaves ok false with a one-sentence error, while logPath
 * still holds any --log value read before it.
 */
#include "options.h"

#include "board_maps.h"

#include <limits>

namespace practice {
namespace {

// Bounds checked by --size, --pos and --repaint-lag. usageText prints kMaxRepaintLagMs itself, so
// the help follows any change to it.
constexpr int kMinWidth = 100;
constexpr int kMinHeight = 40;
constexpr int kMaxExtent = 8192;
constexpr int kMaxOffset = 16384;
constexpr int kMaxRepaintLagMs = 10000;

// A whole decimal number with an optional leading '-', within [low, high].
bool parseNumber(const std::string& text, long long low, long long high, long long& value) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    // Rejects "" and a lone "-", since no digit follows. Also rejects more than 12 digits, which
    // keeps the running value below 10^12 so it cannot overflow, while still admitting every
    // 10-digit uint32 value.
    if (i == text.size() || text.size() - i > 12) return false;
    value = 0;
    for (; i < text.size(); ++i) {
        // Any non-digit fails, including a leading '+' or a space, so "+5" and " 5" are refused.
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    // The range is checked only after the sign is applied, so "-5" against a low bound of 0 fails
    // and "-0" gives 0.
    if (negative) value = -value;
    return value >= low && value <= high;
}

// Keeps a reference to the argument vector, which must outlive the reader; parseOptions holds both
// in the same scope. next_ is shared by the option loop and by value(), so values are taken from
// the same stream as names.
class ArgReader {
public:
    explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}

    bool done() const { return next_ >= args_.size(); }
    // Does no bounds check: callers test done() first, as value() and the loop in parseOptions do.
    std::string take() { return args_[next_++]; }

    // The value after option `name`, or an error when the arguments end.
    bool value(const std::string& name, std::string& out, std::string& error) {
        if (done()) {
            error = name + " needs a value.";
            return false;
        }
        out = take();
        return true;
    }

    // Takes the next argument and parses it. The error names the option and the allowed range,
    // e.g. "--types expects a whole number from 1 to N, not \"x\"."
    bool number(const std::string& name, long long low, long long high, long long& out, std::string& error) {
        std::string text;
        if (!value(name, text, error)) return false;
        if (!parseNumber(text, low, high, out)) {
            error = name + " expects a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                    ", not \"" + text + "\".";
            return false;
        }
        return true;
    }

private:
    const std::vector<std::string>& args_;
    std::size_t next_ = 0;
};

// Which options were given, for the ones that exclude or need each other.
struct Given {
    bool seedOrTypes = false;
    bool tiles = false;
    bool frameless = false;
    bool framed = false;
    bool resizable = false;
};

// Handles one option name that has already been taken from the reader, pulling its values from the
// same reader. A repeated option overwrites the earlier value, so the last one wins. Returns false
// with parse.error set, leaving the options read so far in place.
bool readOption(const std::string& name, ArgReader& reader, OptionsParse& parse, Given& given) {
    Options& o = parse.options;
    std::string& error = parse.error;
    long long a = 0;
    long long b = 0;

    if (name == "--help" || name == "-h" || name == "/?") {
        o.help = true;
    } else if (name == "--seed") {
        // The whole uint32 range is accepted, 0 included. Assigning fills the optional, so the
        // clock is not used for the seed.
        if (!reader.number(name, 0, std::numeric_limits<std::uint32_t>::max(), a, error)) return false;
        o.seed = static_cast<std::uint32_t>(a);
        given.seedOrTypes = true;
    } else if (name == "--types") {
        if (!reader.number(name, 1, kMaxRandomTypes, a, error)) return false;
        o.types = static_cast<int>(a);
        given.seedOrTypes = true;
    } else if (name == "--tiles") {
        if (!reader.number(name, 2, kMaxRandomTiles, a, error)) return false;
        // Evenness is tested after the range, so "--tiles 1" gets the range message and "--tiles
        // 3" gets this one.
        if (a % 2 != 0) {
            error = "--tiles must be even (tiles go in pairs), not " + std::to_string(a) + ".";
            return false;
        }
        o.tiles = static_cast<int>(a);
        given.tiles = true;
    } else if (name == "--map") {
        if (!reader.value(name, o.mapName, error)) return false;
        const BoardMap* map = findBoardMap(o.mapName);
        if (!map) {
            error = "--map knows no map \"" + o.mapName + "\"; the maps are " + boardMapNames() + ".";
            return false;
        }
        // The tile count follows the map, one tile per cell. given.tiles is not set here, so
        // conflictOf still catches an explicit --tiles given before or after --map.
        o.tiles = static_cast<int>(map->cells.size());
    } else if (name == "--board") {
        if (!reader.value(name, o.boardPath, error)) return false;
    } else if (name == "--log") {
        if (!reader.value(name, o.logPath, error)) return false;
        // Copied so the caller can still open the log when a later option fails.
        parse.logPath = o.logPath;
    } else if (name == "--pos") {
        // Both coordinates are read in turn. Short-circuiting means a bad X stops before Y is
        // taken, and both report under the name "--pos".
        if (!reader.number(name, -kMaxOffset, kMaxOffset, a, error) ||
            !reader.number(name, -kMaxOffset, kMaxOffset, b, error)) {
            return false;
        }
        o.left = static_cast<int>(a);
        o.top = static_cast<int>(b);
    } else if (name == "--frameless") {
        // Frame flags are only recorded here. frameOf settles the frame after all arguments, so
        // their order on the command line does not matter.
        given.frameless = true;
    } else if (name == "--framed") {
        given.framed = true;
    } else if (name == "--resizable") {
        given.resizable = true;
    } else if (name == "--size") {
        // The suffix makes the error name the dimension, e.g. "--size width expects a whole number
        // from 100 to 8192".
        if (!reader.number(name + " width", kMinWidth, kMaxExtent, a, error) ||
            !reader.number(name + " height", kMinHeight, kMaxExtent, b, error)) {
            return false;
        }
        o.width = static_cast<int>(a);
        o.height = static_cast<int>(b);
    } else if (name == "--repaint-lag") {
        if (!reader.number(name, 0, kMaxRepaintLagMs, a, error)) return false;
        o.repaintLagMs = static_cast<int>(a);
    } else {
        // Anything else, including a stray value such as a bare number, ends parsing.
        error = "Unknown option \"" + name + "\".";
        return false;
    }
    return true;
}

// One sentence on the first pair of options that do not go together, or nothing.
std::string conflictOf(const Options& o, const Given& given) {
    const bool board = !o.boardPath.empty();
    const bool map = !o.mapName.empty();
    // The checks run in a fixed order, so when several conflicts exist only the first one here is
    // reported. --board is tested before --map and the frame flags.
    if (board && (given.seedOrTypes || given.tiles || map)) {
        return "--board cannot be combined with --seed, --types, --tiles or --map.";
    }
    if (map && given.tiles) return "--map deals one tile on each cell of the map: it cannot be combined with --tiles.";
    if (given.frameless && given.framed) return "--frameless and --framed cannot be combined.";
    // A lone --framed is valid; only --resizable without it is refused.
    if (given.resizable && !given.framed) return "--resizable needs --framed: the frameless window has a fixed size.";
    return {};
}

// Called only after conflictOf has passed, so --resizable always comes with --framed here, and
// --framed never comes with --frameless.
WindowFrame frameOf(const Given& given) {
    if (!given.framed) return WindowFrame::Frameless;
    return given.resizable ? WindowFrame::FramedResizable : WindowFrame::Framed;
}

}  // namespace

OptionsParse parseOptions(const std::vector<std::string>& args) {
    OptionsParse parse;
    ArgReader reader(args);
    Given given;
    while (!reader.done()) {
        // The first bad option returns at once, with ok still false.
        if (!readOption(reader.take(), reader, parse, given)) return parse;
    }
    // --help does not stop parsing: conflicts are still checked, and an error here wins over the
    // help flag.
    parse.error = conflictOf(parse.options, given);
    if (!parse.error.empty()) return parse;
    // The frame is written only on success, so a failed parse keeps the default Frameless.
    parse.options.frame = frameOf(given);
    parse.ok = true;
    return parse;
}

std::string usageText() {
    // Embeds the same limit constants that parsing enforces, so the ranges shown match the ones
    // checked.
    return "PracticeGame [options]\n"
           "  --seed N        random layout from seed N (default: from the clock)\n"
           "  --types K       number of tile types, 1 to " + std::to_string(kMaxRandomTypes) + " (default 24)\n"
           "  --tiles T       number of tiles, even, 2 to " + std::to_string(kMaxRandomTiles) + " (default 176)\n"
           "  --map NAME      deal the random layout on a shaped board: " + boardMapNames() + "\n"
           "  --board FILE    layout from FILE: 11 lines of 19 numbers, 0 = empty\n"
           "  --log FILE      write every event to FILE\n"
           "  --pos X Y       window position (default 0 0)\n"
           "  --size W H      client area size (default 800 600)\n"
           "  --frameless     a popup that draws its own title strip (the default)\n"
           "  --framed        the system's caption and a fixed frame around the same picture\n"
           "  --resizable     with --framed: a sizing frame\n"
           "  --repaint-lag MS  show the removals one after another, MS apart (0 to " +
           std::to_string(kMaxRepaintLagMs) + ", default 0: at once)\n"
           "F2 starts a new game.";
}

}  // namespace practice
