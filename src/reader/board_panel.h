// Whether a picture shows the game's board panel. The game draws its board on a
// dark-blue panel at fixed client coordinates (x 9..604, y 179..589). The
// panel's ring (rows 179-180, 570-571 and 588-589 across it, columns 9 and
// 603-604 down it) shows the panel's colour whatever the game draws: the tile
// faces and their bevels end two rows and four columns inside it, its drawings
// stay on the faces, and its countdown and tiles-left text lie between rows 572
// and 587. A picture that merely holds tiles (a web page about the game, a
// screenshot of it in a viewer) does not have that ring.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "reader/bitmap.h"
#include "reader/window_frame.h"

namespace morvish {

// The panel in client coordinates; right and bottom exclusive.
inline constexpr std::int32_t kPanelLeft = 9;
inline constexpr std::int32_t kPanelTop = 179;
inline constexpr std::int32_t kPanelRight = 605;
inline constexpr std::int32_t kPanelBottom = 590;

// The panel's colour, (48, 76, 112), as blue, green and red bytes.
inline constexpr std::uint8_t kPanelBlue = 112;
inline constexpr std::uint8_t kPanelGreen = 76;
inline constexpr std::uint8_t kPanelRed = 48;
// How far each channel of the ring's colour may lie from the panel's: a 15- or
// 16-bit display keeps 5 or 6 bits of a channel, and the system may fill the
// low bits when it widens them again.
inline constexpr std::int32_t kPanelColourTolerance = 8;

// Too little of the ring in view to tell: fewer ring pixels than this.
inline constexpr std::int32_t kRingPixelsToJudge = 64;

// What of a capture shows the window itself, in capture coordinates: the
// part inside `screen` (none: all of it) and under none of `covers` (windows
// above it in Z-order, which a capture shows in its place under Wine and on
// Windows without desktop composition).
struct CaptureView {
    std::optional<Rect> screen;
    std::vector<Rect> covers;

    bool hides(std::int32_t x, std::int32_t y) const;
    // Whether it hides any of pixels x .. x + count - 1 of row y.
    bool hidesPartOfRun(std::int32_t x, std::int32_t y, std::int32_t count) const;
    // Whether anything hides part of the panel at `panel` (the panel's
    // top-left corner in the capture).
    bool hidesPartOfPanel(std::int32_t panelLeft, std::int32_t panelTop) const;
};

// What the ring shows.
enum class PanelSight {
    Shown,     // every ring pixel in view has one colour, the panel's, and enough are in view
    NotShown,  // some ring pixel in view is another colour: the picture is not the board
    Hidden,    // too little of the ring in view to tell
    OutOfCapture,  // the capture does not hold the whole panel (a minimised or small window)
};

// Where the panel's top-left corner lies in a width x height capture of a
// window with this frame; none when the capture does not hold the whole panel.
std::optional<Point> panelCornerIn(WindowFrame frame, std::int32_t width, std::int32_t height);

// Judges the capture's ring at `corner` (from panelCornerIn), the pixels that
// `view` hides excused. Allocates nothing.
PanelSight judgePanel(const Bitmap& capture, Point corner, const CaptureView& view);

}  // namespace morvish
