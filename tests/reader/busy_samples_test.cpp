// The store of samples measured too busy to be background: it knows a sample
// by its bytes, all of them, and starts again when full.
#include "reader/busy_samples.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "reader/sample_index.h"

namespace morvish {
namespace {

// A sample-sized string of bytes, different for each seed.
TileImage sampleOf(std::uint32_t seed) {
    TileImage sample(2454);
    for (std::size_t i = 0; i < sample.size(); ++i) sample[i] = static_cast<std::uint8_t>((seed * 131 + i * 7) >> 3);
    return sample;
}

TEST(BusySamplesTest, KnowsASampleByAllItsBytes) {
    BusySamples busy;
    const TileImage face = sampleOf(1);
    EXPECT_FALSE(busy.contains(face));
    busy.add(face);
    EXPECT_TRUE(busy.contains(face));
    EXPECT_FALSE(busy.contains(sampleOf(2)));

    // A byte that the hash does not look at: the same hash, another sample.
    TileImage nearly = face;
    nearly[9] ^= 1;
    ASSERT_EQ(sampleHash(nearly), sampleHash(face));
    EXPECT_FALSE(busy.contains(nearly));
    TileImage shorter = face;
    shorter.pop_back();
    EXPECT_FALSE(busy.contains(shorter));
}

TEST(BusySamplesTest, StartsAgainWhenFull) {
    BusySamples busy;
    for (std::uint32_t seed = 1; seed <= BusySamples::kCapacity; ++seed) busy.add(sampleOf(seed));
    for (std::uint32_t seed = 1; seed <= BusySamples::kCapacity; ++seed) {
        ASSERT_TRUE(busy.contains(sampleOf(seed))) << seed;
    }

    busy.add(sampleOf(1000));
    EXPECT_TRUE(busy.contains(sampleOf(1000)));
    EXPECT_FALSE(busy.contains(sampleOf(1)));
    EXPECT_FALSE(busy.contains(sampleOf(BusySamples::kCapacity)));
}

}  // namespace
}  // namespace morvish
