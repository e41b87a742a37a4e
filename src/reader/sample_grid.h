// Where the 209 cell samples lie in a capture of the game window. The game
// draws its board at fixed client coordinates, the same in every window; the
// capture starts at the window's outer top-left corner, so the samples lie
// the window's frame further right and down.
#pragma once

#include <cstdint>
#include <optional>

#include "reader/window_frame.h"
#include "solver/board.h"

namespace morvish {

// Cell samples: 26 x 30 pixels, 31 pixels apart across and 35 down.
inline constexpr std::int32_t kSampleWidth = 26;
inline constexpr std::int32_t kSampleHeight = 30;
inline constexpr std::int32_t kSamplePitchX = 31;
inline constexpr std::int32_t kSamplePitchY = 35;

// The first sample in the client area: (14, 185), 4 rows into the first tile's
// face, so that no sample sees a tile's bevel. A window without a frame has it
// at the same place of its capture.
inline constexpr std::int32_t kSampleLeft = 14;
inline constexpr std::int32_t kSampleTop = 185;

// From the first sample's top-left corner to the last sample's far corner.
inline constexpr std::int32_t kGridWidth = (kColumns - 1) * kSamplePitchX + kSampleWidth;   // 584
inline constexpr std::int32_t kGridHeight = (kRows - 1) * kSamplePitchY + kSampleHeight;    // 380

// Sample origins in client coordinates, which a capture of a window without a frame shares.
constexpr std::int32_t sampleLeft(std::int32_t column) { return (column - 1) * kSamplePitchX + kSampleLeft; }
constexpr std::int32_t sampleTop(std::int32_t row) { return (row - 1) * kSamplePitchY + kSampleTop; }

// A capture of a window without a frame this large holds every sample: the last one ends at x 597, y 564.
inline constexpr std::int32_t kWholeBoardWidth = kSampleLeft + kGridWidth;   // 598
inline constexpr std::int32_t kWholeBoardHeight = kSampleTop + kGridHeight;  // 565

// The samples of one capture: the first one's top-left corner at (left, top).
struct SampleGrid {
    std::int32_t left = kSampleLeft;
    std::int32_t top = kSampleTop;

    constexpr std::int32_t sampleLeft(std::int32_t column) const { return left + (column - 1) * kSamplePitchX; }
    constexpr std::int32_t sampleTop(std::int32_t row) const { return top + (row - 1) * kSamplePitchY; }
};

// The samples in a width x height capture of a window with this frame: at
// (frame.x + 14, frame.y + 185), which is (14, 185) without a frame. None when
// the capture does not hold every sample whole.
std::optional<SampleGrid> sampleGridIn(WindowFrame frame, std::int32_t width, std::int32_t height);

}  // namespace morvish
