// An in-memory device-independent bitmap: empty, or a 40-byte info header kept
// byte for byte, a colour table and bottom-up pixel rows.
//
// Colour values are red + green * 256 + blue * 65536. 24 bits per pixel is the
// depth the program captures and samples; the others are accepted as follows:
//   32 bits: blue, green, red and an unused fourth byte that setPixel leaves alone;
//   16 bits: X1R5G5B5, components widened to 8 bits on reading (v << 3 | v >> 2)
//            and cut to 5 bits on writing, the top bit left alone;
//   1, 4, 8 bits: getPixel gives the colour table entry of the pixel's index (0 when
//            the index lies past the table); setPixel stores the index of the first
//            entry equal to the colour and refuses a colour the table lacks.
// createBlank gives 1, 4 and 8 bits a grey ramp from black to white (2, 16 or 256
// entries), so that index 0 is black and the blank image reads as all black.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "reader/bmp_layout.h"

namespace morvish {

class Bitmap {
public:
    // Replaces the content by a black width x height image at depth bits per
    // pixel. False, leaving the Bitmap empty, for a depth other than 1, 4, 8, 16,
    // 24 or 32, a width or height below 1, or a size that cannot be stored.
    bool createBlank(std::int32_t width, std::int32_t height, std::int32_t depth);

    // Replaces the content by the image in the bytes of a BMP file. False,
    // leaving the Bitmap empty, when the bytes are not an acceptable BMP.
    bool loadBmp(const std::vector<std::uint8_t>& bytes);
    // The same, keeping the bytes' storage for the pixels instead of copying them.
    bool loadBmp(std::vector<std::uint8_t>&& bytes);
    // Empties the Bitmap and hands its pixels' storage over, for the next
    // capture to write into instead of fresh memory.
    std::vector<std::uint8_t> releaseStorage();

    // biBitCount, or 0xFFFF when empty.
    std::uint16_t bitDepth() const;

    // 0 when empty or (x, y) lies outside.
    std::uint32_t getPixel(std::int32_t x, std::int32_t y) const;

    // False, writing nothing, when empty or (x, y) lies outside.
    bool setPixel(std::int32_t x, std::int32_t y, std::uint32_t colour);

    // The image as a BMP file; empty when the Bitmap is empty.
    std::vector<std::uint8_t> toBmpBytes() const;

    // Pixels x to x + count - 1 of row y as blue, green, red bytes (3 * count
    // of them), black where they lie outside the image: what getPixel gives,
    // a row at a time.
    void readPixelsBgr(std::int32_t x, std::int32_t y, std::int32_t count, std::uint8_t* out) const;

    // Row y's pixels as stored, blue, green, red each, when the image holds 24
    // bits per pixel (every capture does); null for another depth or a row
    // outside the image. For reads that must not pay a call a pixel.
    const std::uint8_t* rowBgr(std::int32_t y) const;

    bool empty() const { return empty_; }

    // The image's size in pixels; 0 when empty.
    std::int32_t width() const;
    std::int32_t height() const;

private:
    void clear();
    // Everything of loadBmp but the pixels; the pixel rows start at pixelOffset.
    bool loadHeaderAndTable(const std::vector<std::uint8_t>& bytes, std::size_t& pixelOffset);
    std::size_t stride() const;
    bool inside(std::int32_t x, std::int32_t y) const;
    std::size_t rowOffset(std::int32_t y) const;  // bottom-up
    std::uint32_t paletteColour(std::uint32_t index) const;
    bool paletteIndexOf(std::uint32_t colour, std::uint32_t& index) const;

    bool empty_ = true;
    std::array<std::uint8_t, bmp::kInfoHeaderSize> header_{};
    std::vector<std::uint8_t> colourTable_;  // 4-byte entries: blue, green, red, 0
    std::vector<std::uint8_t> pixels_;       // at least stride x height bytes
};

}  // namespace morvish
