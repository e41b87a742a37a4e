#include "picture_size.h"

#include <cstdlib>

#include "reader/bmp_layout.h"

namespace morvish::replay {

std::optional<PictureSize> claimedPictureSize(const std::uint8_t* bytes, std::size_t size) {
    // loadBmp wants at least a file header and a 40-byte header's room, whichever header follows.
    if (size < bmp::kPixelDataOffset || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    const std::uint8_t* header = bytes + bmp::kFileHeaderSize;
    const std::uint32_t headerSize = readLe32(header + bmp::kHeaderSizeAt);
    if (headerSize == bmp::kInfoHeaderSize) {
        return PictureSize{static_cast<std::int32_t>(readLe32(header + bmp::kWidthAt)),
                           static_cast<std::int32_t>(readLe32(header + bmp::kHeightAt))};
    }
    if (headerSize == bmp::kCoreHeaderSize) {
        return PictureSize{readLe16(header + bmp::kCoreWidthAt), readLe16(header + bmp::kCoreHeightAt)};
    }
    return std::nullopt;
}

bool fitsAWindow(const PictureSize& size) {
    // Either sign: a header that claims rows from the top claims as many pixels.
    const std::int64_t width = std::llabs(size.width);
    const std::int64_t height = std::llabs(size.height);
    return width <= kLargestWindowSide && height <= kLargestWindowSide && width * height <= kLargestPicturePixels;
}

}  // namespace morvish::replay
