// Icon handles made from the bytes of an icon file (.ico): a 6-byte header, a
// directory of 16-byte entries, then the images, each a DIB (header, colour
// table, colour bits, mask bits) or a PNG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/platform.h"

namespace morvish {

// Where one image lies in the file.
struct IconImage {
    std::size_t offset = 0;
    std::size_t size = 0;
};

// The image to use at `width` pixels: the first whose directory entry says
// `width` wide and at least 16 colours, else the last image. Nothing when the
// bytes are not an icon file, or when the chosen image does not lie whole
// inside them (including, for a DIB image, the sizes its own header implies).
std::optional<IconImage> selectIconImage(const std::vector<std::uint8_t>& file, int width);

// An icon from the file at 16 pixels, failing that at 32; 0 when neither works
// or there are no bytes.
Handle makeIconFromFile(Platform& platform, const std::vector<std::uint8_t>& file);

}  // namespace morvish
