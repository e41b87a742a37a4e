/*
 * Keeps samples in a vector with an open-addressed hash index of 512 entries and linear probing.
 * Slots are one-based, so slot 0 marks an empty entry.
 */
#include "reader/busy_samples.h"

#include "reader/sample_index.h"

namespace morvish {

bool BusySamples::contains(const TileImage& sample) const {
    if (count_ == 0) return false;
    const std::uint64_t hash = sampleHash(sample);
    // At most 209 of the 512 entries are used, so probing always reaches an empty entry and stops.
    for (std::size_t at = static_cast<std::size_t>(hash) & (kIndexSize - 1);; at = (at + 1) & (kIndexSize - 1)) {
        const Entry& entry = index_[at];
        if (entry.slot == 0) return false;
        if (entry.hash == hash && samples_[entry.slot - 1] == sample) return true;
    }
}

void BusySamples::add(const TileImage& sample) {
    // Starting again wipes the index and count but keeps each sample's storage.
    if (count_ == kCapacity) clear();
    const std::uint64_t hash = sampleHash(sample);
    std::size_t at = static_cast<std::size_t>(hash) & (kIndexSize - 1);
    while (index_[at].slot != 0) at = (at + 1) & (kIndexSize - 1);
    if (count_ == samples_.size()) samples_.emplace_back();
    samples_[count_] = sample;
    count_ += 1;
    // count_, already incremented, is the sample's one-based slot.
    index_[at] = {hash, count_};
}

void BusySamples::clear() {
    index_.fill({});
    count_ = 0;
}

}  // namespace morvish
