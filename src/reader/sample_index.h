// The samples of one read by content, so that numbering a tile means looking
// up its sample instead of comparing it with every earlier cell's image. A
// hash picks the candidates; equality is always decided on the bytes.
#pragma once

#include <array>
#include <cstdint>

#include "solver/board.h"

namespace morvish {

class SampleIndex {
public:
    // The first cell before `index` whose image equals `sample`, if one is
    // indexed; otherwise 0, and cell `index` is indexed as the first with it.
    // Cells must be offered in increasing flat index, each with its image set.
    std::int32_t findOrAdd(const Board& board, std::int32_t index, const TileImage& sample);

private:
    struct Entry {
        std::uint64_t hash = 0;
        std::int32_t cell = 0;  // 0: unused
    };
    static constexpr std::size_t kSize = 512;  // a power of two, over twice the cell count
    std::array<Entry, kSize> entries_{};
};

// A 64-bit hash of a quarter of the sample's bytes, spread over all its rows.
std::uint64_t sampleHash(const TileImage& sample);

}  // namespace morvish
