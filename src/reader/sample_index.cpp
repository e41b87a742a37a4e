#include "reader/sample_index.h"

#include <cstring>

namespace morvish {

namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;

std::uint64_t load64(const std::uint8_t* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

std::uint64_t mix(std::uint64_t lane, std::uint64_t word) {
    lane = (lane ^ word) * kMultiplier;
    return lane ^ lane >> 31;
}

}  // namespace

std::uint64_t sampleHash(const TileImage& sample) {
    // One 8-byte word in every 32 bytes, in two lanes so that the
    // multiplications overlap: every sample row is looked at, and samples that
    // differ only elsewhere merely share a hash.
    std::uint64_t lanes[2] = {sample.size(), 1};
    const std::uint8_t* at = sample.data();
    std::size_t left = sample.size();
    for (; left >= 64; left -= 64, at += 64) {
        lanes[0] = mix(lanes[0], load64(at));
        lanes[1] = mix(lanes[1], load64(at + 32));
    }
    std::uint64_t tail = 0;
    if (left != 0) std::memcpy(&tail, at, left < 8 ? left : 8);
    return mix(mix(lanes[0], tail), lanes[1]);
}

std::int32_t SampleIndex::findOrAdd(const Board& board, std::int32_t index, const TileImage& sample) {
    const std::uint64_t hash = sampleHash(sample);
    for (std::size_t slot = static_cast<std::size_t>(hash) & (kSize - 1);; slot = (slot + 1) & (kSize - 1)) {
        Entry& entry = entries_[slot];
        if (entry.cell == 0) {
            entry = {hash, index};
            return 0;
        }
        if (entry.hash == hash && board.cell(entry.cell).image == sample) return entry.cell;
    }
}

}  // namespace morvish
