// The process-wide values of the program, in one object that start-up creates
// and every handler receives.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "reader/reader_state.h"
#include "report/home_record.h"
#include "solver/solver_state.h"

namespace morvish {

struct ProcessState;

// The exit clean-up slot holds one routine, or nothing.
using ExitCleanup = void (*)(ProcessState&);

// The hotkey facility's registration record, one per process.
struct HotkeyRegistration {
    WindowHandle feedbackControl = 0;   // replaced by every registration
    std::int32_t counter = 0;           // raised by every attempt, accepted or refused
    std::int32_t lastId = 0;            // 33000 + counter, 0 before the first attempt
    bool forwardingInstalled = false;   // the forwarding procedure is placed once and kept
    ProcedureHandle previousProcedure = 0;
};

// One item of the main window's hidden top-level menu "托盘菜单".
struct MenuItem {
    std::string text;  // UTF-8; "-" is shown as a separator
    std::uint32_t commandId = 0;
    bool hidden = false;
    bool disabled = false;
    bool checked = false;
    void (*onSelected)(ProcessState&) = nullptr;
};

// The main window, its controls and what it keeps for the notification area.
struct MainWindow {
    Handle instance = 0;  // the program's module
    WindowHandle window = 0;
    WindowHandle browserBox = 0;  // 超文本浏览框1
    Handle browser = 0;           // the web browser control in it, or 0 when the system has none
    WindowHandle groupBox = 0;    // 分组框2
    WindowHandle label = 0;       // 标签1
    ProcedureHandle labelPreviousProcedure = 0;
    std::vector<MenuItem> trayMenu;  // the items of "托盘菜单"
    Handle trayIcon = 0;             // the icon shown in the notification area, or 0
    std::string trayTip;             // its tip, ANSI bytes, for adding it again
    // "TaskbarCreated": the shell's word that a new notification area has
    // come up (Explorer restarted) and every icon must be added again; 0 unknown.
    std::uint32_t taskbarCreatedMessage = 0;
    std::u16string labelText;        // what 标签1 says now
    // A Home read a board and armed a burst whose end is still to be told.
    bool homeAwaitsBurstEnd = false;
};

// What a Home that plays on keeps between its reads (shell/home_watch.*).
struct HomeWatch {
    bool watching = false;                  // the watch timer runs
    std::int32_t bursts = 0;                // bursts of the current Home so far
    std::int32_t reads = 0;                 // watching reads since the last burst ended
    std::int32_t stillReads = 0;            // watching reads since the picture last changed
    std::vector<std::int32_t> burstTiles;   // flat indices of the tiles the last burst started with
    std::vector<std::int32_t> clickedCells; // flat indices of the cells the last burst clicked
    bool clicksTaken = false;               // some watching read showed a clicked cell changed
    std::vector<TileImage> burstStart;      // the samples the last burst started from
    std::vector<TileImage> previous;        // the samples of the last watching read; empty: none yet
    // By flat index - 1: the cell was read empty during this Home (the game
    // never puts a tile back into an emptied cell).
    std::array<bool, kCellCount> emptied{};
    // By flat index - 1: the reads in a row that showed the cell's sample as it is now.
    std::array<std::int32_t, kCellCount> heldReads{};
    // By flat index - 1: the cell's sample is another than the one the last burst read.
    std::array<bool, kCellCount> changed{};
};

// SkinH_EL.dll and its entry, bound by name on first use.
struct SkinEngine {
    Handle library = 0;
    ProcAddress attachEx = 0;
};

struct ProcessState {
    explicit ProcessState(Platform& platform) : platform(platform) {}

    Platform& platform;
    std::string programDirectory;  // ANSI bytes, without a trailing "\"
    bool oleInitialized = false;
    SolverState solver;  // Board, typeCounter, TargetWindow, the timer 时钟1 (its window is on the main window)
    ReaderState reader;  // ScreenImage, EmptyTemplate
    std::int32_t hotkeyId = 0;
    HotkeyRegistration hotkey;
    MainWindow main;
    HomeWatch watch;
    HomeRecord record;  // the last Home, for a diagnostic report
    // The Home's before it, between a new Home's start and its first tick's end:
    // freeing its pictures is no work to do before the game has its clicks.
    HomeRecord retiredRecord;
    // The time of the message being handled (MSG.time): a Home's press time costs no call.
    std::uint32_t messageTime = 0;
    SkinEngine skin;
    ExitCleanup exitCleanup = nullptr;
    // fatalError's box is up: its message loop still delivers Home, which must not start a run.
    bool fatalBoxShown = false;
};

// First the ScreenImage (an empty Bitmap), then the Board.
void initProcessState(ProcessState& state);

// Releases the ScreenImage, then the Board, then the EmptyTemplate's bytes.
void exitCleanup(ProcessState& state);

}  // namespace morvish
