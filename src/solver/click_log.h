// The pairs a burst clicked, in click order, for the record of a Home. Fixed
// storage inside the solver's state: logging a pair never touches the heap,
// so the burst's ticks stay allocation-free.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"
#include "solver/board.h"

namespace morvish {

struct ClickedPair {
    CellPos first{};
    CellPos second{};
    Point firstPoint;  // client coordinates
    Point secondPoint;
    std::int32_t typeId = 0;  // the pair's kind in the read it came from
};

class ClickLog {
public:
    // A board holds at most this many pairs; a burst that a later Home joins
    // may click more, and those are counted but not kept.
    static constexpr std::int32_t kCapacity = kCellCount / 2 + 1;

    void clear() {
        count_ = 0;
        dropped_ = 0;
    }
    void add(const ClickedPair& pair) {
        if (count_ < kCapacity) {
            pairs_[static_cast<std::size_t>(count_++)] = pair;
        } else {
            ++dropped_;
        }
    }
    std::int32_t size() const { return count_; }
    std::int32_t dropped() const { return dropped_; }
    const ClickedPair* begin() const { return pairs_.data(); }
    const ClickedPair* end() const { return pairs_.data() + count_; }

private:
    std::array<ClickedPair, static_cast<std::size_t>(kCapacity)> pairs_{};
    std::int32_t count_ = 0;
    std::int32_t dropped_ = 0;
};

}  // namespace morvish
