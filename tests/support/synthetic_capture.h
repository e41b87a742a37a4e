// Synthetic game-window pictures for the reader's tests: a plain background with
// tiles drawn into the 26 x 30 sample rectangles of chosen cells, handed to the
// fake platform as a window's pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "fake/fake_platform.h"
#include "reader/bitmap.h"
#include "reader/tile_reader.h"
#include "solver/board.h"

namespace morvish::synthetic {

inline constexpr std::int32_t kBoardWidth = 598;   // the last sample ends at x = 597
inline constexpr std::int32_t kBoardHeight = 565;  // and at y = 564

// A picture as colour values (red + green * 256 + blue * 65536), row by row,
// with the board's samples at `board` (by default where a window without a
// frame, or with the classic one, has them).
class Picture {
public:
    Picture(std::int32_t width, std::int32_t height, std::uint32_t background, SampleGrid board = SampleGrid{})
        : width_(width),
          height_(height),
          board_(board),
          pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), background) {}

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    const SampleGrid& board() const { return board_; }
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }

    bool contains(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    std::uint32_t at(std::int32_t x, std::int32_t y) const {
        return contains(x, y) ? pixels_[index(x, y)] : 0;  // outside reads as black, as in a capture
    }

    void set(std::int32_t x, std::int32_t y, std::uint32_t colour) {
        if (contains(x, y)) pixels_[index(x, y)] = colour;
    }

    // An irregular many-coloured tile, the same for the same seed.
    void drawTile(CellPos cell, std::uint32_t seed) {
        std::uint32_t state = seed * 2654435761u + 12345u;
        for (std::int32_t l = 0; l < kSampleHeight; ++l) {
            for (std::int32_t j = 0; j < kSampleWidth; ++j) {
                state = state * 1664525u + 1013904223u;
                set(board_.sampleLeft(cell.column) + j, board_.sampleTop(cell.row) + l, state >> 8 & 0xFFFFFF);
            }
        }
    }

    void fillSample(CellPos cell, std::uint32_t colour) {
        for (std::int32_t l = 0; l < kSampleHeight; ++l) {
            for (std::int32_t j = 0; j < kSampleWidth; ++j)
                set(board_.sampleLeft(cell.column) + j, board_.sampleTop(cell.row) + l, colour);
        }
    }

private:
    std::size_t index(std::int32_t x, std::int32_t y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    std::int32_t width_;
    std::int32_t height_;
    SampleGrid board_;
    std::vector<std::uint32_t> pixels_;
};

// The TileImage that sampling `cell` of `picture` must give, built independently
// of the reader: a blank 26 x 30 24-bit Bitmap with the rectangle's pixels set.
inline TileImage expectedSample(const Picture& picture, CellPos cell) {
    Bitmap sample;
    sample.createBlank(kSampleWidth, kSampleHeight, 24);
    for (std::int32_t l = 0; l < kSampleHeight; ++l) {
        for (std::int32_t j = 0; j < kSampleWidth; ++j) {
            sample.setPixel(j, l, picture.at(picture.board().sampleLeft(cell.column) + j,
                                             picture.board().sampleTop(cell.row) + l));
        }
    }
    return sample.toBmpBytes();
}

// The classic fixed frame: the client area 3 px right of and 22 px below the
// outer corner, where the samples of a game drawing in client coordinates lie
// at (14, 185) of the capture, as without a frame.
inline constexpr Point kClassicFrame{3, 22};

// Puts the picture on screen as a top-level window whose outer frame starts at
// (left, top), with its client area `frame` further right and down.
inline WindowHandle addPictureWindow(fake::FakePlatform& platform, const Picture& picture, std::int32_t left = 40,
                                     std::int32_t top = 30, Point frame = kClassicFrame) {
    fake::FakeWindow window;
    window.className = "GameBoard";
    window.title = "board";
    window.rect = {left, top, left + picture.width(), top + picture.height()};
    window.clientOrigin = {left + frame.x, top + frame.y};
    window.pixels = picture.pixels();
    return platform.addWindow(window);
}

}  // namespace morvish::synthetic
