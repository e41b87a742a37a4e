#pragma once
// Procedural tile pictures: one fixed 26 x 30 picture per tile type, as the pixel rows of a
// 24-bit device-independent bitmap (blue, green, red; bottom row first; rows padded to 4 bytes).

#include "board_geometry.h"

#include <cstdint>
#include <vector>

namespace practice {

constexpr int kTileRowBytes = (kTileWidth * 3 + 3) / 4 * 4;
constexpr int kTilePixelBytes = kTileRowBytes * kTileHeight;

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

inline bool operator==(Rgb a, Rgb b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

// The one flat colour behind the whole board: empty cells show nothing else.
constexpr Rgb kBoardBackground{0xCC, 0xDD, 0xC4};

// The picture of a type (1 or more). The same type always gives the same bytes.
std::vector<std::uint8_t> makeTilePixels(int type);

// The colour at (x, y) of a picture, y counted from the top.
Rgb tilePixel(const std::vector<std::uint8_t>& pixels, int x, int y);

}  // namespace practice
