// The tile faces: one fixed 31 x 35 picture per kind, on an ivory backing (every fifth kind an
// item on a pale blue one), with a bold figure and speckles that make each kind its own in every
// part a reader might sample.
#include "twin_painter.h"

#include <cstdlib>

namespace practice {
namespace {

// splitmix64: a small, well-mixed generator, so neighbouring kinds look unrelated.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed) {}
    std::uint32_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint32_t>(bound)); }

private:
    std::uint64_t state_;
};

// Hue in 0..359, saturation and value in 0..255.
std::uint32_t fromHsv(int hue, int saturation, int value) {
    const int sector = hue / 60;
    const int rise = (hue % 60) * 255 / 60;
    const int low = value * (255 - saturation) / 255;
    const int falling = value * (255 - saturation * rise / 255) / 255;
    const int rising = value * (255 - saturation * (255 - rise) / 255) / 255;
    switch (sector) {
        case 0: return rgb(value, rising, low);
        case 1: return rgb(falling, value, low);
        case 2: return rgb(low, value, rising);
        case 3: return rgb(low, falling, value);
        case 4: return rgb(rising, low, value);
        default: return rgb(value, low, falling);
    }
}

class Face {
public:
    Face() : pixels_(static_cast<std::size_t>(kFaceWidth) * kFaceHeight, 0) {}

    void put(int x, int y, std::uint32_t colour) {
        if (x < 0 || y < 0 || x >= kFaceWidth || y >= kFaceHeight) return;
        pixels_[static_cast<std::size_t>(y) * kFaceWidth + x] = colour;
    }

    void fill(int left, int top, int width, int height, std::uint32_t colour) {
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) put(x, y, colour);
        }
    }

    std::vector<std::uint32_t> take() { return std::move(pixels_); }

private:
    std::vector<std::uint32_t> pixels_;
};

struct Palette {
    std::uint32_t backing, rimLight, rimDark, accent, mark1, mark2, mark3;
};

// Well-separated figure colours: a kind's figure is (type - 1) mod 8 and its colour steps
// through this list with (type - 1) / 8, so the first 96 kinds differ in figure or colour.
constexpr std::uint32_t kAccents[] = {
    rgb(220, 30, 30),  rgb(240, 130, 0), rgb(200, 170, 0),  rgb(100, 180, 0), rgb(0, 140, 60),   rgb(0, 160, 160),
    rgb(0, 110, 230),  rgb(30, 40, 170), rgb(120, 40, 190), rgb(210, 40, 170), rgb(130, 70, 20), rgb(40, 40, 40),
};
constexpr int kFigureCount = 8;
constexpr int kAccentCount = sizeof kAccents / sizeof kAccents[0];

Palette choosePalette(int type, Noise& noise) {
    const int figure = (type - 1) % kFigureCount;
    const int round = (type - 1) / kFigureCount;
    const bool item = type % 5 == 0;
    Palette p;
    p.backing = item ? rgb(206, 226, 244) : rgb(246, 240, 222);
    p.rimLight = rgb(255, 255, 255);
    p.rimDark = item ? rgb(150, 176, 200) : rgb(196, 184, 160);
    p.accent = kAccents[(round + 3 * figure) % kAccentCount];
    p.mark1 = fromHsv(noise.below(360), 120 + noise.below(136), 90 + noise.below(166));
    p.mark2 = fromHsv(noise.below(360), 120 + noise.below(136), 90 + noise.below(166));
    p.mark3 = fromHsv((round * 67 + figure * 23) % 360, 200, 70 + noise.below(40));
    return p;
}

// 2 x 2 speckles over the face: what makes each kind unique and far from plain.
void drawSpeckles(Face& face, const Palette& p, Noise& noise) {
    const std::uint32_t choices[] = {p.mark3, p.accent, p.mark1, p.mark2};
    for (int y = 2; y < kFaceHeight - 2; y += 2) {
        for (int x = 2; x < kFaceWidth - 2; x += 2) {
            if (noise.below(100) < 30) face.fill(x, y, 2, 2, choices[noise.below(4)]);
        }
    }
}

// One bold hard-edged figure in the middle, so kinds are told apart at a glance.
void drawFigure(Face& face, int figure, std::uint32_t colour) {
    const int cx = kFaceWidth / 2;
    const int cy = kFaceHeight / 2;
    for (int y = 0; y < kFaceHeight; ++y) {
        for (int x = 0; x < kFaceWidth; ++x) {
            const int dx = x - cx;
            const int dy = y - cy;
            const int d2 = dx * dx + dy * dy;
            bool on = false;
            switch (figure) {
                case 0: on = d2 <= 64; break;                                                      // disc
                case 1: on = std::abs(dx) + std::abs(dy) <= 10; break;                             // diamond
                case 2: on = d2 <= 81 && d2 >= 30; break;                                          // ring
                case 3: on = std::abs(dx) <= 9 && std::abs(dy) <= 11 && (y / 3) % 2 == 0; break;  // bars
                case 4: on = (std::abs(dx) <= 2 && std::abs(dy) <= 11) || (std::abs(dy) <= 2 && std::abs(dx) <= 9); break;
                case 5: on = dy >= -10 && dy <= 9 && std::abs(dx) * 2 <= dy + 11; break;  // triangle
                case 6: on = std::abs(dx) <= 8 && std::abs(dy) <= 9 && (std::abs(dx) >= 6 || std::abs(dy) >= 7); break;
                default: on = std::abs(dx) <= 9 && std::abs(dy) <= 11 && (x + y) % 4 < 2; break;  // stripes
            }
            if (on) face.put(x, y, colour);
        }
    }
}

}  // namespace

std::vector<std::uint32_t> facePixels(int type) {
    Noise noise(static_cast<std::uint64_t>(type) * 0x2545F4914F6CDD1Dull + 0x1234567ull);
    const Palette p = choosePalette(type, noise);

    Face face;
    face.fill(0, 0, kFaceWidth, kFaceHeight, p.backing);
    drawSpeckles(face, p, noise);
    drawFigure(face, (type - 1) % kFigureCount, p.accent);
    // A light rim on the top and left edges and a dark one on the right and bottom: a raised face.
    face.fill(0, 0, kFaceWidth, 1, p.rimLight);
    face.fill(0, 0, 1, kFaceHeight, p.rimLight);
    face.fill(kFaceWidth - 1, 0, 1, kFaceHeight, p.rimDark);
    face.fill(0, kFaceHeight - 1, kFaceWidth, 1, p.rimDark);
    return face.take();
}

}  // namespace practice
