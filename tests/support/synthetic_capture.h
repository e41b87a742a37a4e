// Pictures of the game window for the reader's tests: the practice game's
// client picture as its painter draws it (the twin of the game players run),
// inside a window frame, handed to the fake platform as the window's pixels.
// The capture is the whole window; the client picture starts `frame` from its
// outer corner, and the board's samples lie at client (14, 185) and on.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "board_grid.h"
#include "fake/fake_platform.h"
#include "reader/bitmap.h"
#include "reader/board_panel.h"
#include "reader/tile_reader.h"
#include "solver/board.h"
#include "twin_layout.h"
#include "twin_painter.h"

namespace morvish::synthetic {

// The painter's 0x00RRGGBB as a colour value (red + green * 256 + blue * 65536),
// the convention of the fake and the reader; the same swap turns it back.
constexpr std::uint32_t colourValue(std::uint32_t rrggbb) {
    return (rrggbb >> 16 & 0xFF) | (rrggbb & 0xFF00) | (rrggbb & 0xFF) << 16;
}

inline constexpr std::int32_t kClientWidth = practice::kClientWidth;    // 800
inline constexpr std::int32_t kClientHeight = practice::kClientHeight;  // 600
inline constexpr std::uint32_t kFrameColour = 0xA05020;
inline constexpr std::uint32_t kPanelColour = colourValue(practice::kPanelColour);

inline constexpr Point kNoFrame{0, 0};
inline constexpr Point kClassicFrame{3, 22};

// A window's size and where its client area lies in it.
struct WindowShape {
    Point frame = kNoFrame;  // the client area's top-left corner from the window's outer one
    std::int32_t width = kClientWidth;
    std::int32_t height = kClientHeight;
};

// The whole 800 x 600 client area in its frame: as wide a border on the right
// and at the bottom as on the left.
constexpr WindowShape framedWindow(Point frame) {
    return {frame, frame.x + kClientWidth + frame.x, frame.y + kClientHeight + frame.x};
}

// A window that ends exactly at the last sample's far corner (client x 597, y 564):
// it holds every sample but not the whole board panel, so it is no board.
constexpr WindowShape boardFit(Point frame) {
    return {frame, frame.x + kWholeBoardWidth, frame.y + kWholeBoardHeight};
}

// A window that ends exactly at the board panel's far corner (client x 604, y 589).
constexpr WindowShape panelFit(Point frame) { return {frame, frame.x + kPanelRight, frame.y + kPanelBottom}; }

inline practice::CellPos twinCell(CellPos cell) { return {cell.column, cell.row}; }

// A tile of the practice game's type `type` at a cell.
struct Tile {
    CellPos cell;
    int type;
};

inline practice::Grid gridOf(const std::vector<Tile>& tiles) {
    practice::Grid grid;
    for (const Tile& tile : tiles) grid.set(twinCell(tile.cell), tile.type);
    return grid;
}

// The typeIds a read must give the grid's tiles: kinds numbered from 1 in walk
// order of first appearance, 0 for empty cells; by flat index - 1.
inline std::vector<std::int32_t> typeIdsInWalkOrder(const practice::Grid& grid) {
    std::vector<std::int32_t> typeIds;
    std::map<int, std::int32_t> numbered;
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        const int type = grid.at({(index - 1) % kColumns + 1, (index - 1) / kColumns + 1});
        if (type == 0) {
            typeIds.push_back(0);
            continue;
        }
        const auto found = numbered.emplace(type, static_cast<std::int32_t>(numbered.size()) + 1);
        typeIds.push_back(found.first->second);
    }
    return typeIds;
}

// A window's pixels as colour values, row by row from its outer corner.
// Drawing takes client coordinates and lands `frame` further on; what falls
// outside the window is dropped.
class Picture {
public:
    // The twin's picture of the scene in the window's client area, the rest of
    // the window in the frame colour.
    explicit Picture(const practice::TwinScene& scene, WindowShape shape = {}) : Picture(shape, kFrameColour) {
        practice::PixelBuffer client(std::clamp(width_ - frame_.x, 0, kClientWidth),
                                     std::clamp(height_ - frame_.y, 0, kClientHeight));
        practice::paintTwin(client, scene);
        for (std::int32_t y = 0; y < client.height; ++y) {
            for (std::int32_t x = 0; x < client.width; ++x) set(x, y, colourValue(client.at(x, y)));
        }
    }

    // The twin's picture of a board, nothing selected.
    explicit Picture(const practice::Grid& grid, WindowShape shape = {}) : Picture(sceneOf(grid), shape) {}

    // A window of one colour all over, frame included: a blank window, a menu's backdrop.
    static Picture plain(std::uint32_t colour, WindowShape shape = {}) { return Picture(shape, colour); }

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    Point frame() const { return frame_; }
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }

    // The samples in the capture of this window.
    SampleGrid board() const { return {frame_.x + kSampleLeft, frame_.y + kSampleTop}; }

    // The pixel at client (x, y); black outside the window, as in a capture.
    std::uint32_t at(std::int32_t x, std::int32_t y) const {
        return inWindow(x, y) ? pixels_[index(x, y)] : 0;
    }

    void set(std::int32_t x, std::int32_t y, std::uint32_t colour) {
        if (inWindow(x, y)) pixels_[index(x, y)] = colour;
    }

    // A plain rectangle from client (left, top) to (right, bottom), exclusive: a window over the game.
    void fill(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, std::uint32_t colour) {
        for (std::int32_t y = top; y < bottom; ++y) {
            for (std::int32_t x = left; x < right; ++x) set(x, y, colour);
        }
    }

    // The cell's 26 x 30 sample rectangle in one colour.
    void fillSample(CellPos cell, std::uint32_t colour) {
        fill(sampleLeft(cell.column), sampleTop(cell.row), sampleLeft(cell.column) + kSampleWidth,
             sampleTop(cell.row) + kSampleHeight, colour);
    }

    // Every pixel of one colour in another, frame included.
    void recolour(std::uint32_t from, std::uint32_t to) { std::replace(pixels_.begin(), pixels_.end(), from, to); }

    // The board panel's ring in the panel's colour, as the game always shows it
    // (rows 179-180, 570-571, 588-589 and columns 9, 603-604 of the panel), for
    // a picture whose board stands on a background of another colour.
    void paintPanelRing() {
        for (const std::int32_t y : {179, 180, 570, 571, 588, 589}) fill(kPanelLeft, y, kPanelRight, y + 1, kPanelColour);
        for (const std::int32_t x : {9, 603, 604}) fill(x, kPanelTop, x + 1, kPanelBottom, kPanelColour);
    }

private:
    Picture(WindowShape shape, std::uint32_t colour)
        : width_(std::max(shape.width, 0)),
          height_(std::max(shape.height, 0)),
          frame_(shape.frame),
          pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), colour) {}

    static practice::TwinScene sceneOf(const practice::Grid& grid) {
        practice::TwinScene scene;
        scene.grid = &grid;
        return scene;
    }

    bool inWindow(std::int32_t x, std::int32_t y) const {
        const std::int64_t wx = std::int64_t{x} + frame_.x;
        const std::int64_t wy = std::int64_t{y} + frame_.y;
        return wx >= 0 && wy >= 0 && wx < width_ && wy < height_;
    }

    std::size_t index(std::int32_t x, std::int32_t y) const {
        return static_cast<std::size_t>(y + frame_.y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x + frame_.x);
    }

    std::int32_t width_;
    std::int32_t height_;
    Point frame_;
    std::vector<std::uint32_t> pixels_;
};

// The TileImage that sampling `cell` of `picture` must give, built independently
// of the reader: a blank 26 x 30 24-bit Bitmap with the rectangle's pixels set.
inline TileImage expectedSample(const Picture& picture, CellPos cell) {
    Bitmap sample;
    sample.createBlank(kSampleWidth, kSampleHeight, 24);
    for (std::int32_t l = 0; l < kSampleHeight; ++l) {
        for (std::int32_t j = 0; j < kSampleWidth; ++j) {
            sample.setPixel(j, l, picture.at(sampleLeft(cell.column) + j, sampleTop(cell.row) + l));
        }
    }
    return sample.toBmpBytes();
}

// The TileImage of a sample all of one colour.
inline TileImage plainSample(std::uint32_t colour) {
    Bitmap sample;
    sample.createBlank(kSampleWidth, kSampleHeight, 24);
    for (std::int32_t l = 0; l < kSampleHeight; ++l) {
        for (std::int32_t j = 0; j < kSampleWidth; ++j) sample.setPixel(j, l, colour);
    }
    return sample.toBmpBytes();
}

// Puts the picture on screen as a top-level window whose outer frame starts at
// (left, top), with its client area the picture's frame further right and down.
inline WindowHandle addPictureWindow(fake::FakePlatform& platform, const Picture& picture, std::int32_t left = 40,
                                     std::int32_t top = 30) {
    fake::FakeWindow window;
    window.className = "GameBoard";
    window.title = "board";
    window.rect = {left, top, left + picture.width(), top + picture.height()};
    window.clientOrigin = {left + picture.frame().x, top + picture.frame().y};
    window.pixels = picture.pixels();
    return platform.addWindow(window);
}

}  // namespace morvish::synthetic
