#include "reader/compressed_sizer.h"

#include <algorithm>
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

namespace {

constexpr std::size_t kOneBlockAtMost = 16383;

// The byte values seen so far, one bit each.
class ByteValues {
public:
    void add(const std::uint8_t* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) seen_[bytes[i] >> 6] |= std::uint64_t{1} << (bytes[i] & 63);
    }

    // The floor for a string with the values seen so far.
    std::int32_t floor() const {
        std::uint32_t values = 0;
        for (const std::uint64_t word : seen_) values += static_cast<std::uint32_t>(__builtin_popcountll(word));
        // n * floor(log2 n) bits, whole bytes only: never more than the true bound.
        const std::uint32_t log2Floor = 31 - static_cast<std::uint32_t>(__builtin_clz(values));
        const std::uint32_t literalBytes = values * log2Floor / 8;
        return static_cast<std::int32_t>(kPrefixSize + 2 + 4 + literalBytes);
    }

private:
    std::uint64_t seen_[4] = {};
};

}  // namespace

std::int32_t compressedSizeFloor(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > kOneBlockAtMost) return 0;
    ByteValues values;
    values.add(bytes.data(), bytes.size());
    return values.floor();
}

bool compressedSizeFloorReaches(const std::vector<std::uint8_t>& bytes, std::int32_t limit) {
    if (bytes.empty() || bytes.size() > kOneBlockAtMost) return limit <= 0;
    // The floor only grows as values are added, so it may be asked early.
    constexpr std::size_t kStep = 64;
    ByteValues values;
    for (std::size_t at = 0; at < bytes.size(); at += kStep) {
        values.add(bytes.data() + at, std::min(kStep, bytes.size() - at));
        if (values.floor() >= limit) return true;
    }
    return false;
}

}  // namespace morvish
