/*
 * Places the sample grid at the frame's offset into a capture, and rejects it when the grid's far
 * edge passes the capture's size.
 */
#include "reader/sample_grid.h"

namespace morvish {

std::optional<SampleGrid> sampleGridIn(WindowFrame frame, std::int32_t width, std::int32_t height) {
    const std::int64_t left = frame.x + kSampleLeft;
    const std::int64_t top = frame.y + kSampleTop;
    if (left < 0 || top < 0 || left + kGridWidth > width || top + kGridHeight > height) return std::nullopt;
    return SampleGrid{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top)};
}

}  // namespace morvish
