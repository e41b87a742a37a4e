#pragma once
// Paints the game's whole client area into a pixel buffer: the title strip, the panel, the
// tiles with their bevels, the selection, the lightning and puffs of removed pairs, the combo text.
// Plain C++, no GDI: the window shows this buffer (and writes its few texts over it), and the
// native tests read the same picture. Tiles are drawn as the game does, rows from the top and
// each row from right to left, bevel and face together, so every face stays whole and an empty
// cell shows its neighbours' bevels only in its last 4 columns and first 4 rows.

#include "board_grid.h"
#include "twin_layout.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace practice {

// 0x00RRGGBB per pixel, rows from the top: the memory of a 32-bit top-down DIB section.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    PixelBuffer() = default;
    PixelBuffer(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

constexpr std::uint32_t rgb(int red, int green, int blue) {
    return static_cast<std::uint32_t>(red) << 16 | static_cast<std::uint32_t>(green) << 8 |
           static_cast<std::uint32_t>(blue);
}

constexpr std::uint32_t kPanelColour = rgb(48, 76, 112);

// A removed pair's link while its lightning plays: a piece over the face box of every cell of
// `path` (the empty cells between the two tiles), chosen by the way the link runs through it.
// `step` counts its pictures from 0.
struct LightningView {
    CellPos first;
    CellPos second;
    std::vector<CellPos> path;
    int step = 0;
};

// A removed tile's puff, over its face box; `frame` from 0.
struct PuffView {
    CellPos cell;
    int frame = 0;
};

struct TwinScene {
    const Grid* grid = nullptr;  // none: an empty board
    std::optional<CellPos> selection;
    std::vector<LightningView> lightnings;
    std::vector<PuffView> puffs;
    int combo = 0;             // "连击 n" over the board when above 0
    int countdownLeft = 0;     // seconds left of countdownTotal; the bar's length
    int countdownTotal = 1;
};

// The whole client area, `buffer`'s size (any size: what lies outside is not drawn).
void paintTwin(PixelBuffer& buffer, const TwinScene& scene);

// The same pixels as paintTwin inside `area`, and nothing outside it.
void paintTwinArea(PixelBuffer& buffer, const TwinScene& scene, const PixelRect& area);

// The picture of one kind of tile on its face, 31 x 35 (bevel not included). The same type
// always gives the same pixels; types differ in the part a board reader samples.
std::vector<std::uint32_t> facePixels(int type);

}  // namespace practice
