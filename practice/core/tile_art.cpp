/*
 * Paints each tile type's picture from a Noise stream seeded by the type, so the same type always
 * yields the same bytes. makeTilePixels picks a Palette, then paints onto a Canvas in a fixed
 * order: edge fill, face fill, speckles, figure and white rim, each step covering the one before.
 * Canvas stores rows bottom-up in blue-green-red order with padded rows, and tilePixel reads back
 * with the same offsets.
 */
#include "tile_art.h"

#include <cstdlib>
#include <utility>

namespace practice {
namespace {

// splitmix64: a small, well-mixed generator, so neighbouring types look unrelated.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed) {}
    std::uint32_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        // Returns the upper 32 bits of the mixed 64-bit value.
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }
    // bound must be positive; results fall in 0..bound-1.
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint32_t>(bound)); }

private:
    std::uint64_t state_;
};

// Hue in 0..359, saturation and value in 0..255.
Rgb fromHsv(int hue, int saturation, int value) {
    // Worked example for hue 90 with saturation 255 and value 255: sector is 1, rise is 30*255/60
    // = 127, low is 0, and falling is 128. The result is rgb(128, 255, 0).
    const int sector = hue / 60;
    const int rise = (hue % 60) * 255 / 60;
    const int low = value * (255 - saturation) / 255;
    const int falling = value * (255 - saturation * rise / 255) / 255;
    const int rising = value * (255 - saturation * (255 - rise) / 255) / 255;
    auto rgb = [](int r, int g, int b) {
        return Rgb{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
    };
    switch (sector) {
        case 0: return rgb(value, rising, low);
        case 1: return rgb(falling, value, low);
        case 2: return rgb(low, value, rising);
        case 3: return rgb(low, falling, value);
        case 4: return rgb(rising, low, value);
        // Sector 5, hue 300 to 359, lands here.
        default: return rgb(value, low, falling);
    }
}

class Canvas {
public:
    Canvas() : pixels_(kTilePixelBytes, 0) {}

    void put(int x, int y, Rgb colour) {
        // Writes outside the tile are dropped, so fills and figures may run past the edges.
        if (x < 0 || y < 0 || x >= kTileWidth || y >= kTileHeight) return;
        // The y axis is flipped because the bitmap stores its bottom row first. Row stride
        // includes padding, and the padding bytes keep the 0 they were given at construction.
        const int offset = (kTileHeight - 1 - y) * kTileRowBytes + x * 3;
        pixels_[offset] = colour.blue;
        pixels_[offset + 1] = colour.green;
        pixels_[offset + 2] = colour.red;
    }

    void fill(int left, int top, int width, int height, Rgb colour) {
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) put(x, y, colour);
        }
    }

    // Moves the bytes out and leaves the canvas empty, so it is called once, at the end.
    std::vector<std::uint8_t> take() { return std::move(pixels_); }

private:
    std::vector<std::uint8_t> pixels_;
};

struct Palette {
    Rgb face, edge, accent, mark1, mark2;
};

// Well-separated figure colours. A type's figure is (type - 1) mod 8 and its colour steps
// through this list with (type - 1) / 8, so the first 96 types differ in figure or colour.
constexpr Rgb kAccents[] = {
    {220, 30, 30},  {240, 130, 0}, {200, 170, 0},  {100, 180, 0}, {0, 140, 60},   {0, 160, 160},
    {0, 110, 230},  {30, 40, 170}, {120, 40, 190}, {210, 40, 170}, {130, 70, 20}, {40, 40, 40},
};
constexpr int kFigureCount = 8;
constexpr int kAccentCount = sizeof kAccents / sizeof kAccents[0];

Palette choosePalette(int type, Noise& noise) {
    const int figure = (type - 1) % kFigureCount;
    const int round = (type - 1) / kFigureCount;
    // Worked example for type 10: figure 1 and round 1, so hue is (67 + 23) % 360 = 90.
    const int hue = (round * 67 + figure * 23) % 360;
    Palette p;
    // The order of noise draws here and in drawSpeckles fixes every colour, so reordering them
    // changes all pictures. The face gets saturation 35 to 64 and value 235 to 255.
    p.face = fromHsv(hue, 35 + noise.below(30), 235 + noise.below(21));
    p.edge = fromHsv(hue, 200, 70 + noise.below(40));
    // For type 10, (1 + 3) % 12 = 4 selects {0, 140, 60}.
    p.accent = kAccents[(round + 3 * figure) % kAccentCount];
    p.mark1 = fromHsv(noise.below(360), 120 + noise.below(136), 90 + noise.below(166));
    p.mark2 = fromHsv(noise.below(360), 120 + noise.below(136), 90 + noise.below(166));
    return p;
}

// Speckles of 2 x 2 blocks over the face: what makes each picture unique and hard to compress.
void drawSpeckles(Canvas& canvas, const Palette& p, Noise& noise) {
    const Rgb choices[] = {p.edge, p.accent, p.mark1, p.mark2};
    for (int y = 2; y < kTileHeight - 2; y += 2) {
        for (int x = 2; x < kTileWidth - 2; x += 2) {
            // Each 2 x 2 cell inside a 2-pixel margin gets a speckle with probability 30 in 100; a
            // hit costs a second draw to choose the colour.
            if (noise.below(100) < 30) canvas.fill(x, y, 2, 2, choices[noise.below(4)]);
        }
    }
}

// One bold hard-edged figure in the middle, so types are told apart at a glance.
void drawFigure(Canvas& canvas, int figure, Rgb colour) {
    const int cx = kTileWidth / 2;
    const int cy = kTileHeight / 2;
    for (int y = 0; y < kTileHeight; ++y) {
        // Scans the whole tile and tests each pixel against the figure's shape, measured from the
        // centre.
        for (int x = 0; x < kTileWidth; ++x) {
            const int dx = x - cx;
            const int dy = y - cy;
            const int d2 = dx * dx + dy * dy;
            bool on = false;
            switch (figure) {
                case 0: on = d2 <= 49; break;                                    // disc
                case 1: on = std::abs(dx) + std::abs(dy) <= 8; break;             // diamond
                case 2: on = d2 <= 64 && d2 >= 25; break;                          // ring
                case 3: on = std::abs(dx) <= 8 && std::abs(dy) <= 9 && (y / 3) % 2 == 0; break;  // bars
                case 4: on = (std::abs(dx) <= 2 && std::abs(dy) <= 9) || (std::abs(dy) <= 2 && std::abs(dx) <= 8); break;
                case 5: on = dy >= -8 && dy <= 7 && std::abs(dx) * 2 <= dy + 9; break;  // triangle
                case 6: on = std::abs(dx) <= 7 && std::abs(dy) <= 7 && (std::abs(dx) >= 5 || std::abs(dy) >= 5); break;
                default: on = std::abs(dx) <= 8 && std::abs(dy) <= 9 && (x + y) % 4 < 2; break;  // stripes
            }
            if (on) canvas.put(x, y, colour);
        }
    }
}

}  // namespace

std::vector<std::uint8_t> makeTilePixels(int type) {
    // Mixing the type into the seed gives each type its own stream, independent of the order in
    // which types are drawn.
    Noise noise(static_cast<std::uint64_t>(type) * 0x2545F4914F6CDD1Dull + 0x1234567ull);
    const Palette p = choosePalette(type, noise);

    Canvas canvas;
    canvas.fill(0, 0, kTileWidth, kTileHeight, p.edge);
    canvas.fill(1, 1, kTileWidth - 2, kTileHeight - 2, p.face);
    drawSpeckles(canvas, p, noise);
    // Uses the same figure index as choosePalette, so a type's figure and accent colour match.
    drawFigure(canvas, (type - 1) % kFigureCount, p.accent);
    // A light inner rim on the top and left edges gives the tile some depth.
    canvas.fill(1, 1, kTileWidth - 2, 1, Rgb{255, 255, 255});
    canvas.fill(1, 1, 1, kTileHeight - 2, Rgb{255, 255, 255});
    return canvas.take();
}

Rgb tilePixel(const std::vector<std::uint8_t>& pixels, int x, int y) {
    // Uses the same offset formula as Canvas::put and swaps the bytes back into red, green, blue
    // order. x and y must lie inside the tile.
    const int offset = (kTileHeight - 1 - y) * kTileRowBytes + x * 3;
    return Rgb{pixels[offset + 2], pixels[offset + 1], pixels[offset]};
}

}  // namespace practice
