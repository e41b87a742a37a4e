#include "reader/compressed_sizer.h"

#include <limits>
#include <new>

namespace morvish {

namespace {

constexpr std::uint64_t kPrefixSize = 8;  // magic and input length

}  // namespace

CompressedSizer::~CompressedSizer() {
    if (started_) deflateEnd(&stream_);
}

std::int32_t CompressedSizer::sizeOf(const std::vector<std::uint8_t>& bytes) {
    const std::uint64_t n = bytes.size();
    const std::uint64_t streamRoom = n + n / 1000 + 1024;
    if (kPrefixSize + streamRoom > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return 0;
    if (n == 0) return static_cast<std::int32_t>(kPrefixSize);

    try {
        if (output_.size() < streamRoom) output_.resize(static_cast<std::size_t>(streamRoom));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // compress2's own settings: deflateInit at the given level is a 15-bit
    // window, memory level 8 and the default strategy.
    if (!started_) {
        if (deflateInit(&stream_, Z_DEFAULT_COMPRESSION) != Z_OK) return 0;
        started_ = true;
    } else if (deflateReset(&stream_) != Z_OK) {
        return 0;
    }
    stream_.next_in = const_cast<Bytef*>(bytes.data());
    stream_.avail_in = static_cast<uInt>(n);
    stream_.next_out = output_.data();
    stream_.avail_out = static_cast<uInt>(streamRoom);
    // The room exceeds deflate's bound for n bytes, so one call finishes the stream.
    if (deflate(&stream_, Z_FINISH) != Z_STREAM_END) return 0;
    return static_cast<std::int32_t>(kPrefixSize + stream_.total_out);
}

}  // namespace morvish
