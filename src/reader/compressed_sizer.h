// compressedSize for a run of byte strings. zlib's deflate state takes about a
// quarter of a megabyte, and compressedSize sets it up and tears it down for
// every string, which costs far more than compressing one cell sample; this
// keeps one state and resets it between strings. The stream, and so the size,
// is the same as compressedSize's.
#pragma once

#include <cstdint>
#include <vector>

#include <zlib.h>

namespace morvish {

class CompressedSizer {
public:
    CompressedSizer() = default;
    ~CompressedSizer();
    CompressedSizer(const CompressedSizer&) = delete;
    CompressedSizer& operator=(const CompressedSizer&) = delete;

    // The same result as compressedSize(bytes).
    std::int32_t sizeOf(const std::vector<std::uint8_t>& bytes);

private:
    z_stream stream_{};
    bool started_ = false;
    std::vector<std::uint8_t> output_;
};

// A lower bound of compressedSize(bytes), found without compressing: 0 where
// it makes no claim. Each different byte value first turns up as a literal of
// the deflate stream, and a string of fewer than 16384 bytes is a single block
// at zlib's default settings, with one prefix code for all its literals; n
// different literals under one prefix code take at least n * log2(n) bits.
// Add the 8-byte prefix, the 2-byte zlib header and the 4-byte checksum.
std::int32_t compressedSizeFloor(const std::vector<std::uint8_t>& bytes);

// Whether compressedSizeFloor(bytes) >= limit, looking at no more bytes than it
// takes: a tile's sample shows enough different values within its first rows.
bool compressedSizeFloorReaches(const std::vector<std::uint8_t>& bytes, std::int32_t limit);

}  // namespace morvish
