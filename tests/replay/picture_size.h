// The size a picture's BMP header claims, read before the picture is loaded:
// the replay turns every pixel into a 4-byte colour value for the fake window,
// so it refuses a picture no window could have been captured as before it
// allocates anything in proportion to the picture's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace morvish::replay {

// Windows keeps a window's width and height within 32767 (SetWindowPos clamps
// them), and by default within the virtual desktop and its frame
// (SM_CXMAXTRACK, SM_CYMAXTRACK). Four 8K screens (7680 x 4320 each, side by
// side or two by two) come to 132.7 million pixels: 2^27 pixels (16384 x 8192)
// hold a window stretched over all of them with its frame. The replay needs
// about 11 bytes a pixel at once (the fake window's colour values, its GDI copy
// and the 24-bit capture), so a picture at the limit costs it 1.4 GiB.
inline constexpr std::int64_t kLargestWindowSide = 32767;
inline constexpr std::int64_t kLargestPicturePixels = std::int64_t{1} << 27;

// File header and info header: a header of either form lies within them.
inline constexpr std::size_t kPictureHeaderBytes = 54;

// The longest file a picture within the limit needs: 32 bits a pixel after
// both headers and the longest colour table. A longer one is refused unread.
inline constexpr std::uint64_t kLargestPictureFile =
    kPictureHeaderBytes + 256 * 4 + 4 * static_cast<std::uint64_t>(kLargestPicturePixels);

struct PictureSize {
    std::int64_t width = 0;
    std::int64_t height = 0;  // negative for rows from the top, as the header has it
};

// The width and height in the header at the start of `bytes` (a 40-byte info
// header or a 12-byte core header, as Bitmap::loadBmp reads them); nullopt when
// the bytes do not begin like a BMP file loadBmp could read.
std::optional<PictureSize> claimedPictureSize(const std::uint8_t* bytes, std::size_t size);

// Whether a capture of a window can be that large.
bool fitsAWindow(const PictureSize& size);

}  // namespace morvish::replay
