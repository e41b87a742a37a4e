#include "solver/pair_finder.h"

#include "solver/link_rule.h"

namespace morvish {

namespace {

constexpr std::uint32_t kFullRow = (1u << kColumns) - 1u;

// Empty cells (0) and hidden ones (negative) pair with nothing.
bool isTile(std::int32_t typeId) { return typeId > 0; }

CellPos positionOf(std::int32_t slot) { return {slot % kColumns + 1, slot / kColumns + 1}; }
std::int32_t slotOf(CellPos position) { return flatIndex(position) - 1; }

// Whether the tile is marked in the per-row masks of tiles with an empty neighbour.
bool isOpen(const std::array<std::uint32_t, kRows>& open, CellPos position) {
    return (open[static_cast<std::size_t>(position.row - 1)] >> (position.column - 1) & 1u) != 0;
}

// The last tile seen of each type while the board is walked backwards; type
// identifiers are any positive numbers, so they are hashed.
class LastOfType {
public:
    // The slot of the last tile seen of the type; `none` before the first.
    std::uint8_t& of(std::int32_t typeId, std::uint8_t none) {
        std::uint32_t at = static_cast<std::uint32_t>(typeId) * 2654435761u >> (32 - kBits);
        while (entries_[at].used && entries_[at].typeId != typeId) at = (at + 1) & (kSize - 1);
        Entry& entry = entries_[at];
        if (!entry.used) entry = {typeId, none, true};
        return entry.slot;
    }

private:
    static constexpr std::uint32_t kBits = 9;  // twice the cell count, rounded up to a power of two
    static constexpr std::uint32_t kSize = 1u << kBits;
    struct Entry {
        std::int32_t typeId;
        std::uint8_t slot;
        bool used;
    };
    std::array<Entry, kSize> entries_{};
};

}  // namespace

PairFinder::PairFinder(const Board& board) : empty_(board) {
    for (std::int32_t slot = 0; slot < kCellCount; ++slot) typeIds_[slot] = board.cell(slot + 1).typeId;
    chainSameTypes();
    for (std::int32_t slot = 0; slot < kCellCount; ++slot) updateSameTypeNeighbour(static_cast<Slot>(slot));
}

void PairFinder::chainSameTypes() {
    LastOfType later;
    for (std::int32_t slot = kCellCount - 1; slot >= 0; --slot) {
        nextOfType_[slot] = kNoSlot;
        previousOfType_[slot] = kNoSlot;
        if (!isTile(typeIds_[slot])) continue;
        Slot& next = later.of(typeIds_[slot], kNoSlot);
        nextOfType_[slot] = next;
        if (next != kNoSlot) previousOfType_[next] = static_cast<Slot>(slot);
        next = static_cast<Slot>(slot);
    }
}

void PairFinder::updateSameTypeNeighbour(Slot slot) {
    const CellPos at = positionOf(slot);
    const std::int32_t typeId = typeIds_[slot];
    const bool same = isTile(typeId) && ((at.column < kColumns && typeIds_[slot + 1] == typeId) ||
                                         (at.row < kRows && typeIds_[slot + kColumns] == typeId));
    std::uint32_t& bits = sameTypeNeighbour_[static_cast<std::size_t>(at.row - 1)];
    const std::uint32_t bit = 1u << (at.column - 1);
    bits = same ? bits | bit : bits & ~bit;
}

bool PairFinder::findPair(CellPos& first, CellPos& second) const {
    // Per row, the tiles with an empty cell beside, above or below them: only
    // these can link to anything but a neighbour.
    std::array<std::uint32_t, kRows> open{};
    for (std::int32_t row = 1; row <= kRows; ++row) {
        const std::uint32_t here = empty_.row(row);
        const std::uint32_t above = row > 1 ? empty_.row(row - 1) : 0;
        const std::uint32_t below = row < kRows ? empty_.row(row + 1) : 0;
        open[static_cast<std::size_t>(row - 1)] = ~here & kFullRow & (here << 1 | here >> 1 | above | below);
    }
    for (std::int32_t row = 1; row <= kRows; ++row) {
        const auto r = static_cast<std::size_t>(row - 1);
        for (std::uint32_t candidates = open[r] | sameTypeNeighbour_[r]; candidates != 0; candidates &= candidates - 1) {
            const auto slot = static_cast<Slot>((row - 1) * kColumns + lowestBit(candidates));
            Slot partner = kNoSlot;
            if (partnerOf(slot, open, partner)) {
                first = positionOf(slot);
                second = positionOf(partner);
                return true;
            }
        }
    }
    return false;
}

bool PairFinder::partnerOf(Slot first, const std::array<std::uint32_t, kRows>& open, Slot& partner) const {
    if (nextOfType_[first] == kNoSlot) return false;
    const CellPos position = positionOf(first);
    const std::int32_t typeId = typeIds_[first];
    // The right neighbour is the earliest possible partner, and neighbours always link.
    if (position.column < kColumns && typeIds_[first + 1] == typeId) {
        partner = static_cast<Slot>(first + 1);
        return true;
    }
    // Without an empty neighbour, the lower neighbour is the only partner left.
    if (!isOpen(open, position)) {
        const bool lowerSame = position.row < kRows && typeIds_[first + kColumns] == typeId;
        if (lowerSame) partner = static_cast<Slot>(first + kColumns);
        return lowerSame;
    }
    const TileRuns runs = runsOf(empty_, position);
    for (Slot next = nextOfType_[first]; next != kNoSlot; next = nextOfType_[next]) {
        const CellPos other = positionOf(next);
        // A shut-in partner links only as a neighbour.
        if (!isOpen(open, other) && next != first + kColumns) continue;
        if (tilesLink(empty_, position, runs, other)) {
            partner = next;
            return true;
        }
    }
    return false;
}

void PairFinder::removePair(CellPos first, CellPos second) {
    removeTile(static_cast<Slot>(slotOf(first)));
    removeTile(static_cast<Slot>(slotOf(second)));
}

void PairFinder::removeTile(Slot slot) {
    const Slot next = nextOfType_[slot];
    const Slot previous = previousOfType_[slot];
    if (previous != kNoSlot) nextOfType_[previous] = next;
    if (next != kNoSlot) previousOfType_[next] = previous;
    nextOfType_[slot] = kNoSlot;
    previousOfType_[slot] = kNoSlot;

    typeIds_[slot] = 0;
    const CellPos position = positionOf(slot);
    empty_.setEmpty(position);
    // Only this tile and the tiles left of and above it may have paired with it.
    updateSameTypeNeighbour(slot);
    if (position.column > 1) updateSameTypeNeighbour(static_cast<Slot>(slot - 1));
    if (position.row > 1) updateSameTypeNeighbour(static_cast<Slot>(slot - kColumns));
}

}  // namespace morvish
