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

}  // namespace morvish
