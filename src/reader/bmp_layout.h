// The Windows BMP file layout: header sizes, field offsets, little-endian
// access and the size rules shared by the bitmap type and the capture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "reader/little_endian.h"

namespace morvish::bmp {

inline constexpr std::size_t kFileHeaderSize = 14;  // BITMAPFILEHEADER
inline constexpr std::size_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER
inline constexpr std::size_t kCoreHeaderSize = 12;  // BITMAPCOREHEADER (OS/2 1.x)

inline constexpr std::size_t kPixelDataOffset = kFileHeaderSize + kInfoHeaderSize;  // 54

// BITMAPFILEHEADER field offsets.
inline constexpr std::size_t kFileSizeAt = 2;      // bfSize
inline constexpr std::size_t kPixelOffsetAt = 10;  // bfOffBits

// BITMAPINFOHEADER field offsets, relative to the header's start.
inline constexpr std::size_t kHeaderSizeAt = 0;    // biSize
inline constexpr std::size_t kWidthAt = 4;         // biWidth
inline constexpr std::size_t kHeightAt = 8;        // biHeight
inline constexpr std::size_t kPlanesAt = 12;       // biPlanes
inline constexpr std::size_t kBitCountAt = 14;     // biBitCount
inline constexpr std::size_t kCompressionAt = 16;  // biCompression
inline constexpr std::size_t kSizeImageAt = 20;    // biSizeImage
inline constexpr std::size_t kColoursUsedAt = 32;  // biClrUsed

// BITMAPCOREHEADER field offsets (16-bit fields), relative to the header's start.
inline constexpr std::size_t kCoreWidthAt = 4;
inline constexpr std::size_t kCoreHeightAt = 6;
inline constexpr std::size_t kCorePlanesAt = 8;
inline constexpr std::size_t kCoreBitCountAt = 10;

inline constexpr std::size_t kColourEntrySize = 4;      // RGBQUAD: blue, green, red, 0
inline constexpr std::size_t kCoreColourEntrySize = 3;  // RGBTRIPLE: blue, green, red

// Far beyond any screen, and small enough that every size of a BMP file built
// from it fits the 32-bit fields of the headers on every pointer width.
inline constexpr std::uint64_t kMaxPixelBytes = std::uint64_t{1} << 30;

inline bool isSupportedDepth(std::uint32_t depth) {
    return depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
}

inline bool isPalettized(std::uint32_t depth) { return depth == 1 || depth == 4 || depth == 8; }

// Bytes per pixel row, padded to whole 4-byte words. Computed in 64 bits so that
// no 32-bit width and depth can wrap it.
inline std::uint64_t rowStride(std::int32_t width, std::uint32_t depth) {
    return (static_cast<std::uint64_t>(width) * depth + 31) / 32 * 4;
}

// stride x height when both are positive and the product stays within
// kMaxPixelBytes; 0 otherwise.
inline std::uint64_t pixelAreaSize(std::int32_t width, std::int32_t height, std::uint32_t depth) {
    if (width <= 0 || height <= 0) return 0;
    const std::uint64_t stride = rowStride(width, depth);
    if (stride > kMaxPixelBytes / static_cast<std::uint64_t>(height)) return 0;
    return stride * static_cast<std::uint64_t>(height);
}

// Colour table entries: 2^depth at 1, 4 and 8 bits per pixel unless biClrUsed
// names another count; none at 16, 24 and 32.
inline std::uint64_t colourTableEntries(std::uint32_t depth, std::uint32_t coloursUsed) {
    if (!isPalettized(depth)) return 0;
    return coloursUsed != 0 ? coloursUsed : std::uint64_t{1} << depth;
}

}  // namespace morvish::bmp
