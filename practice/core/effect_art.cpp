// A piece of lightning is a jagged bright bolt from the cell's middle to each side it leaves by,
// its ends on the middle lines so that neighbouring pieces join, over a dark violet static. A puff
// is a pale cloud that swells and thins over grey smoke.
#include "effect_art.h"

#include "twin_layout.h"
#include "twin_painter.h"

#include <algorithm>
#include <utility>

namespace practice {
namespace {

constexpr int kMiddleX = kFaceWidth / 2;
constexpr int kMiddleY = kFaceHeight / 2;

enum class Side { Left, Right, Up, Down };

std::uint32_t hashOf(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t value = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    value ^= value >> 16;
    value *= 0x7FEB352Du;
    value ^= value >> 15;
    value *= 0x846CA68Bu;
    value ^= value >> 16;
    return value;
}

class Picture {
public:
    Picture() : pixels_(static_cast<std::size_t>(kFaceWidth) * kFaceHeight, 0) {}

    void put(int x, int y, std::uint32_t colour) {
        if (x >= 0 && x < kFaceWidth && y >= 0 && y < kFaceHeight) pixels_[static_cast<std::size_t>(y) * kFaceWidth + x] = colour;
    }
    std::vector<std::uint32_t> take() { return std::move(pixels_); }

private:
    std::vector<std::uint32_t> pixels_;
};

// Each pixel its own shade, so no two neighbours need agree.
void paintStatic(Picture& picture, std::uint32_t seed, std::uint32_t base, int spread) {
    for (int y = 0; y < kFaceHeight; ++y) {
        for (int x = 0; x < kFaceWidth; ++x) {
            const std::uint32_t h = hashOf(seed, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
            const auto shade = [&](int shift) {
                const int channel = static_cast<int>(base >> shift & 0xFF) + static_cast<int>((h >> shift) % spread);
                return std::min(channel, 255);
            };
            picture.put(x, y, rgb(shade(16), shade(8), shade(0)));
        }
    }
}

// The bolt's core and glow, by distance from its line.
void paintBoltPoint(Picture& picture, int x, int y, bool across) {
    static constexpr std::uint32_t kByDistance[] = {rgb(255, 255, 236), rgb(176, 236, 255), rgb(96, 140, 255)};
    for (int d = 2; d >= 0; --d) {
        for (int side : {-d, d}) {
            if (across) picture.put(x, y + side, kByDistance[d]);
            else picture.put(x + side, y, kByDistance[d]);
        }
    }
}

// From the middle to one side: an offset from the middle line that wanders by a pixel at a time
// and is back to nothing at both ends, drawn joined up.
void paintArm(Picture& picture, Side side, int step) {
    const bool across = side == Side::Left || side == Side::Right;
    const int length = across ? kMiddleX : kMiddleY;
    const int last = across ? kFaceWidth - 1 : kFaceHeight - 1;
    int offset = 0;
    for (int t = 0; t <= length; ++t) {
        const int toEnd = length - t;
        const int wander = static_cast<int>(hashOf(static_cast<std::uint32_t>(step), static_cast<std::uint32_t>(side), t) % 3) - 1;
        const int next = std::clamp(offset + wander, -std::min(3, toEnd), std::min(3, toEnd));
        const int along = side == Side::Left || side == Side::Up ? t : last - t;
        for (int o = std::min(offset, next); o <= std::max(offset, next); ++o) {
            if (across) paintBoltPoint(picture, along, kMiddleY + o, true);
            else paintBoltPoint(picture, kMiddleX + o, along, false);
        }
        offset = next;
    }
}

std::vector<Side> sidesOf(LinkPiece piece) {
    switch (piece) {
        case LinkPiece::Across: return {Side::Left, Side::Right};
        case LinkPiece::Down: return {Side::Up, Side::Down};
        case LinkPiece::LeftUp: return {Side::Left, Side::Up};
        case LinkPiece::LeftDown: return {Side::Left, Side::Down};
        case LinkPiece::RightUp: return {Side::Right, Side::Up};
        case LinkPiece::RightDown: return {Side::Right, Side::Down};
    }
    return {};
}

Side sideToward(CellPos cell, CellPos other) {
    if (other.column < cell.column) return Side::Left;
    if (other.column > cell.column) return Side::Right;
    return other.row < cell.row ? Side::Up : Side::Down;
}

}  // namespace

LinkPiece linkPieceOf(CellPos before, CellPos cell, CellPos after) {
    const Side a = sideToward(cell, before);
    const Side b = sideToward(cell, after);
    const auto has = [a, b](Side s) { return a == s || b == s; };
    if (has(Side::Left) && has(Side::Right)) return LinkPiece::Across;
    if (has(Side::Up) && has(Side::Down)) return LinkPiece::Down;
    if (has(Side::Left)) return has(Side::Up) ? LinkPiece::LeftUp : LinkPiece::LeftDown;
    return has(Side::Up) ? LinkPiece::RightUp : LinkPiece::RightDown;
}

std::vector<std::uint32_t> lightningPixels(LinkPiece piece, int step) {
    const int picture = (step % kLightningPictures + kLightningPictures) % kLightningPictures;
    Picture pixels;
    paintStatic(pixels, 0x11u + static_cast<std::uint32_t>(picture) * 7u + static_cast<std::uint32_t>(piece) * 131u,
                rgb(24, 8, 56), 72);
    for (Side side : sidesOf(piece)) paintArm(pixels, side, picture);
    return pixels.take();
}

// The cloud grows from a small knot to nearly the whole face and pales as it goes.
std::vector<std::uint32_t> puffPixels(int frame) {
    const int f = std::clamp(frame, 0, kPuffPictures - 1);
    Picture pixels;
    paintStatic(pixels, 0x5EEDu + static_cast<std::uint32_t>(f) * 977u, rgb(40, 44, 52), 60);
    const int radius = 5 + f * 13 / (kPuffPictures - 1);
    const int brightness = 250 - f * 9;
    for (int y = 0; y < kFaceHeight; ++y) {
        for (int x = 0; x < kFaceWidth; ++x) {
            const int dx = x - kMiddleX;
            const int dy = y - kMiddleY;
            if (dx * dx + dy * dy > radius * radius) continue;
            const std::uint32_t h = hashOf(0xC10Du + static_cast<std::uint32_t>(f), static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
            const int grey = brightness - static_cast<int>(h % 70);
            pixels.put(x, y, rgb(grey, grey, std::min(grey + 10, 255)));
        }
    }
    return pixels.take();
}

}  // namespace practice
