// Samples that earlier reads measured too busy to be background, by content.
// Whether a sample is plain enough is a matter of its bytes alone, and telling
// takes compressing it whenever it has few different byte values, as a tile's
// face of few colours has; the same faces come back at every read of a game,
// so each is compressed once. Equality is always decided on the bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/board.h"

namespace morvish {

class BusySamples {
public:
    // Whether an earlier read measured this very sample too busy to be background.
    bool contains(const TileImage& sample) const;

    // The sample measured too busy. When the store is full it starts again.
    void add(const TileImage& sample);

    // As many samples as the board has cells.
    static constexpr std::size_t kCapacity = 209;

private:
    struct Entry {
        std::uint64_t hash = 0;
        std::size_t slot = 0;  // 0: unused; else samples_[slot - 1]
    };
    static constexpr std::size_t kIndexSize = 512;  // a power of two, over twice the capacity

    void clear();

    std::array<Entry, kIndexSize> index_{};
    std::vector<TileImage> samples_;  // each slot's storage is kept when the store starts again
    std::size_t count_ = 0;
};

}  // namespace morvish
