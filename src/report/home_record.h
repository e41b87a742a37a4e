// What the last Home saw and did, kept in memory until the next Home, so that a
// player can save it (shell/diagnostic_save.*) and we can replay it
// (tests/replay/). Bounded: one Home's record and two captures of the game
// window. The burst's own recording goes into storage reserved at start-up, so
// the first burst allocates nothing more than before.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gamewin/post_refusal.h"
#include "platform/platform.h"
#include "reader/bitmap.h"
#include "reader/board_panel.h"
#include "solver/board.h"
#include "solver/click_log.h"  // ClickedPair

namespace morvish {

// A local date and time (SYSTEMTIME, the fields we keep).
struct LocalTime {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    std::int32_t milliseconds = 0;
};

// The game window a Home chose, as the system described it then. Texts are UTF-8.
struct RecordedWindow {
    WindowHandle handle = 0;
    std::string title;
    std::string className;
    std::string executable;  // the file name of its process's program, without a folder
    Rect windowRect;         // screen coordinates
    Rect clientRect;         // client coordinates: (0, 0) to its size
    Point clientOrigin;      // client (0, 0) on the screen
    bool iconic = false;
};

// Why a window whose title holds the game's was not played.
enum class PassedOver {
    Minimised,  // minimised: its capture holds no panel
    TooSmall,   // its capture cannot hold the whole panel
    Covered,    // windows or the screen's edge hide part of its panel, and what shows is not the board
    NoPanel,    // in plain view, and its picture is not the game's board panel
};

// The windows one Home may capture and judge, at most: each is a capture, and
// more windows than this carrying the game's title are not a player's desktop.
inline constexpr std::size_t kWindowsJudgedPerHome = 8;

// A window a Home judged and passed over. The title is UTF-8.
struct PassedOverWindow {
    WindowHandle handle = 0;
    PassedOver why = PassedOver::NoPanel;
    std::string title;
};

// One read's cells as numbered: 0 empty, kHiddenCell, 1.. the kinds in reading order.
using RecordedCells = std::array<std::int16_t, kCellCount>;

// What a read of this Home found.
enum class ReadOutcome {
    Board,    // a board to play (the Home's first read, or a watching read that settled)
    NoBoard,  // no board in the picture
    NoGame,   // the game window had gone (a watching read; no cells were read)
    Moving,   // a watching read of a picture still changing or not yet repainted
};

struct RecordedRead {
    std::uint32_t ms = 0;  // since the press
    ReadOutcome outcome = ReadOutcome::Board;
    RecordedCells cells{};
};

// How a burst ended.
enum class RecordedBurstEnd {
    Running,     // it had not ended when the record was saved, or a new Home took over
    Cleared,     // no tile nor hidden cell left
    NoPairLeft,  // tiles or hidden cells left without a linkable pair
    Refused,     // a click was refused for good; `refusal` says how the game was judged
};

struct RecordedBurst {
    std::uint32_t startMs = 0;  // since the press
    std::uint32_t endMs = 0;
    std::vector<ClickedPair> pairs;  // in click order
    RecordedBurstEnd end = RecordedBurstEnd::Running;
    std::int32_t tilesLeft = 0;
    PostRefusal refusal = PostRefusal::None;
};

// Why the watch ended.
enum class WatchEnd {
    NotWatched,  // the Home needed no watch
    Watching,    // still watching when the record was saved
    Cleared,     // a settled, cleared board
    Stuck,       // a settled, clean board without a pair
    ReadCap,     // 3 s of a still picture without a new burst
    BurstCap,    // a settled board with a pair after the last burst allowed
    NoBoard,     // a read found no board
    NoGame,      // the game window had gone
    NewHome,     // a new Home, or the program's end, stopped it
    DrawingCap,  // the picture still changed 30 s after the last burst's end
};

struct HomeRecord {
    bool present = false;          // a Home has been pressed since start
    std::uint32_t pressTick = 0;   // the press's time on the system's millisecond clock
    LocalTime pressTime;           // the press's local date and time
    bool gameFound = false;
    RecordedWindow window;
    // The windows carrying the title that the Home judged before it (or instead
    // of it), topmost first.
    std::vector<PassedOverWindow> passedOver;
    // What of the first read's capture the reader took for other windows (or
    // for beyond the screen's edge) when it judged the panel; empty: nothing.
    CaptureView firstView;
    // What the reader classified the first read with: the empty template's
    // bytes (empty when there was none). The busy-sample cache only saves work
    // and decides nothing.
    TileImage emptyTemplate;
    // The first capture once a later read replaced it in the reader (moved
    // out, not copied); while null, the reader's screen image is still the first.
    std::unique_ptr<Bitmap> firstCapture;
    // Whether a later read replaced the first capture: the reader's screen image is then the last.
    bool laterRead = false;
    // Where this Home's pairs start in the solver's click log: a Home that joins
    // a running burst leaves the pairs clicked before it out.
    std::int32_t logStart = 0;
    // The game's process, whose program name is looked up once the Home has
    // answered: a process snapshot takes too long to stand between two ticks.
    std::uint32_t processId = 0;
    std::vector<RecordedRead> reads;    // the first read, then the watch's
    std::vector<RecordedBurst> bursts;  // in order
    WatchEnd watchEnd = WatchEnd::NotWatched;
    std::u16string answer;              // what the label said at the Home's end; empty: no answer yet
    std::uint32_t answerMs = 0;
};

}  // namespace morvish
