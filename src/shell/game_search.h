// Which window a Home plays: of the visible top-level windows whose title holds
// the game's, in Z-order, the first whose picture shows the game's board panel.
// A window in front that merely carries the title (a page about the game, a
// chat, a folder) is passed over and gets no click.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "reader/tile_reader.h"
#include "report/home_record.h"
#include "shell/process_state.h"

namespace morvish {

// What a Home found. The target is the window whose board was read (the
// TargetWindow); when none showed the board, the last window judged (whose
// capture the reader holds), or -1 when no window carries the title.
struct GameSearch {
    BoardRead read = BoardRead::NoBoard;
    std::vector<PassedOverWindow> passedOver;  // titles not yet read (see recordHomePress)
};

// Finds and reads the game: sets the TargetWindow and the Board. The
// literal-steps build finds one window with the byte finder and reads it.
GameSearch findAndReadGame(ProcessState& state);

// What of a capture of `window` (of its outer rectangle `outer`) shows the
// window itself: inside the screen, under no visible window above it.
CaptureView captureViewOf(Platform& platform, WindowHandle window, const Rect& outer);

// The reader's lookup over captureViewOf.
CaptureViewLookup captureViewLookup(Platform& platform);

// The Home's answer when no window showed the board: the window hidden from
// view (看不到牌面), a window in plain view that is not the board (the new
// text, naming it), or no window at all.
std::u16string searchProblemText(const GameSearch& search);

// The first window passed over for showing no board panel in plain view; -1: none.
WindowHandle firstWithoutPanel(const GameSearch& search);

}  // namespace morvish
