/*
 * Measures the compressed form of a byte string by building it: a buffer sized from the input
 * length gets the magic and length words, then compress2's stream after them, and the result is
 * the bytes used. Oversized input, a failed allocation or a failed compression all give 0.
 */
#include "reader/compressed_size.h"

#include <zlib.h>

#include <limits>
#include <new>

#include "reader/little_endian.h"

namespace morvish {

namespace {

constexpr std::uint32_t kMagic = 0x033E0F0D;
constexpr std::size_t kPrefixSize = 8;

}  // namespace

std::int32_t compressedSize(const std::vector<std::uint8_t>& bytes) {
    const std::uint64_t n = bytes.size();
    // For n = 2000 this gives 2000 + 2 + 1024 = 3026 bytes of room.
    const std::uint64_t streamRoom = n + n / 1000 + 1024;
    // Every size must fit zlib's uLong (32 bits on Windows) and the 32-bit result.
    if (kPrefixSize + streamRoom > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return 0;

    std::vector<std::uint8_t> buffer;
    try {
        buffer.resize(static_cast<std::size_t>(kPrefixSize + streamRoom));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    writeLe32(buffer.data(), kMagic);
    writeLe32(buffer.data() + 4, static_cast<std::uint32_t>(n));
    if (n == 0) return static_cast<std::int32_t>(kPrefixSize);

    uLongf streamLength = static_cast<uLongf>(streamRoom);
    if (compress2(buffer.data() + kPrefixSize, &streamLength, bytes.data(), static_cast<uLong>(n),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        return 0;
    }
    return static_cast<std::int32_t>(kPrefixSize + streamLength);
}

}  // namespace morvish
