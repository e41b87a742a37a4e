/*
 * Picks the window a Home plays and reads its board. findAndReadGame walks the windows whose title
 * holds the game's and reads each with readBoard. The capture view from captureViewOf marks what
 * lies off screen or under other windows. The walk stops at the first read that finds the board;
 * each other judged window goes into passedOver with the reason whyPassedOver derives from the
 * read and the reader's last panel sight. targetWindow is written before each read, so it names
 * the last window judged. searchProblemText and firstWithoutPanel turn that list into the Home's
 * answer.
 */
#include "shell/game_search.h"

#include <algorithm>

#include "gamewin/title_finder.h"
#include "gamewin/window_finder.h"
#include "gamewin/windows_above.h"
#include "platform/literal_steps.h"
#include "platform/win32_values.h"
#include "shell/home_answer.h"

namespace morvish {

namespace {

// Why a read that found no board passed the window over.
PassedOver whyPassedOver(Platform& platform, const ReaderState& reader, BoardRead read, WindowHandle window) {
    // NotTheBoard is its own reason; any other failed read is judged by where the reader last saw
    // the panel.
    if (read == BoardRead::NotTheBoard) return PassedOver::NoPanel;
    if (reader.lastSight == PanelSight::OutOfCapture) {
        // A panel outside the capture means minimised when the system says the window is iconic,
        // otherwise a window too small to hold it.
        return platform.isIconic(window) ? PassedOver::Minimised : PassedOver::TooSmall;
    }
    // Hidden in part, or a panel whose cells all show one picture that is not the board's background.
    return PassedOver::Covered;
}

Rect relativeTo(const Rect& r, const Rect& outer) {
    // Moves r into outer's coordinates: with outer at (100, 50), the screen (0, 0, 1920, 1080)
    // becomes (-100, -50, 1820, 1030).
    return {r.left - outer.left, r.top - outer.top, r.right - outer.left, r.bottom - outer.top};
}

}  // namespace

CaptureView captureViewOf(Platform& platform, WindowHandle window, const Rect& outer) {
    CaptureView view;
    const int width = platform.getSystemMetrics(win32::SM_CXVIRTUALSCREEN);
    const int height = platform.getSystemMetrics(win32::SM_CYVIRTUALSCREEN);
    // When a virtual-screen size reads zero or less, view.screen keeps its default.
    if (width > 0 && height > 0) {
        const int left = platform.getSystemMetrics(win32::SM_XVIRTUALSCREEN);
        const int top = platform.getSystemMetrics(win32::SM_YVIRTUALSCREEN);
        view.screen = relativeTo(Rect{left, top, left + width, top + height}, outer);
    }
    for (const Rect& over : windowsOver(platform, window, outer)) view.covers.push_back(relativeTo(over, outer));
    return view;
}

CaptureViewLookup captureViewLookup(Platform& platform) {
    // The lambda holds the platform by reference, so the lookup must not outlive it.
    return [&platform](WindowHandle window, const Rect& outer) { return captureViewOf(platform, window, outer); };
}

GameSearch findAndReadGame(ProcessState& state) {
    Platform& platform = state.platform;
    const CaptureViewLookup lookup = captureViewLookup(platform);
    GameSearch search;
    state.solver.targetWindow = kNoWindow;
    // The literal-steps baseline finds the game as first written: ANSI titles
    // and the process snapshot that goes with a window search.
    if (kListProcessesAlways) {
        // This branch reads only the one window the byte finder returns; a kNoWindow result is
        // read too, and is not listed as passed over.
        const WindowHandle window = findWindowHandle(platform, "", "", kGameTitleFragment);
        state.solver.targetWindow = window;
        search.read = readBoard(platform, state.reader, state.solver, window, lookup);
        if (window != kNoWindow && search.read != BoardRead::Board) {
            search.passedOver.push_back({window, whyPassedOver(platform, state.reader, search.read, window), {}});
        }
        return search;
    }
    TitleWalk walk(platform, kGameTitleFragmentWide, kGameTitleFragment);
    WindowHandle window = walk.next();
    if (window == kNoWindow) {
        // No game: the read of -1 empties the board as it always has.
        search.read = readBoard(platform, state.reader, state.solver, kNoWindow);
        return search;
    }
    // At most kWindowsJudgedPerHome windows are read; a search that reaches the cap without a
    // board returns the last read's result.
    for (std::size_t judged = 0; window != kNoWindow && judged < kWindowsJudgedPerHome; ++judged) {
        state.solver.targetWindow = window;
        search.read = readBoard(platform, state.reader, state.solver, window, lookup);
        if (search.read == BoardRead::Board) return search;
        search.passedOver.push_back({window, whyPassedOver(platform, state.reader, search.read, window), {}});
        // Once the cap is reached, walk.next() is not called again, so no further window is
        // fetched.
        window = judged + 1 < kWindowsJudgedPerHome ? walk.next() : kNoWindow;
    }
    return search;
}

std::u16string searchProblemText(const GameSearch& search) {
    // An empty list means no window was judged.
    if (search.passedOver.empty()) return kNoGameText;
    const bool hidden = std::any_of(search.passedOver.begin(), search.passedOver.end(),
                                    [](const PassedOverWindow& w) { return w.why != PassedOver::NoPanel; });
    // One window passed over for a reason other than NoPanel (covered, too small, minimised) makes
    // the answer "board hidden"; only when every window lacked a panel does the answer say the
    // window shows no board.
    return hidden ? kNoBoardText : kNoBoardInWindowText;
}

WindowHandle firstWithoutPanel(const GameSearch& search) {
    for (const PassedOverWindow& window : search.passedOver) {
        if (window.why == PassedOver::NoPanel) return window.handle;
    }
    return kNoWindow;
}

}  // namespace morvish
