// How short a byte string becomes under zlib: the yardstick that tells a plain
// background sample from a tile.
#pragma once

#include <cstdint>
#include <vector>

namespace morvish {

// Length of the compressed form: an 8-byte prefix (magic 0x033E0F0D and the
// input length, little-endian) followed by the zlib stream of the input at
// zlib's default level. 8 for empty input; 0 when compression fails.
std::int32_t compressedSize(const std::vector<std::uint8_t>& bytes);

}  // namespace morvish
