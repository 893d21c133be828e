/*
 * Stores a layer as a table of distinct block references plus one byte per slot that indexes it.
 * The constructor settles on one of three layouts, and a read takes the same two lookups in each,
 * so readers need not know which it is. Ownership does depend on it: two layouts point picks_ at
 * tables shared by all layers, and just the third has an array to free.
 */
#include "world/PackedLayer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <utility>

namespace {

// Past this many kinds a byte per slot saves little on a reference per slot, and finding each
// slot's kind among them costs more than it is worth.
constexpr std::size_t kMostKinds = 32;

using Picks = std::array<std::uint8_t, PackedLayer::kMaxSlots>;
constexpr Picks kAllFirst{};
constexpr Picks kEachOwn = [] {
    Picks picks{};
    for (std::size_t slot = 0; slot < picks.size(); ++slot)
        picks[slot] = static_cast<std::uint8_t>(slot);
    return picks;
}();

} // namespace

PackedLayer::PackedLayer(std::span<const BlockRef> slots) {
    assert(!slots.empty() && slots.size() <= kMaxSlots);
    // Points at the first slot of each kind, so no reference is copied until the layout is
    // settled.
    std::array<const BlockRef*, kMostKinds> kinds{};
    std::size_t count = 0, last = 0;
    Picks picks{};
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        const Block* block = slots[slot].get();
        // Neighbouring slots mostly hold the same block.
        if (count == 0 || kinds[last]->get() != block) {
            // A linear search that ends with last == count for a new kind. Slots A A B A give
            // picks 0 0 1 0, and an empty slot's null counts as a kind too.
            last = 0;
            while (last < count && kinds[last]->get() != block)
                ++last;
            if (last == count) {
                // The 33rd kind ends the packing: the references are copied slot for slot and the
                // picks gathered so far are dropped.
                if (count == kMostKinds) {
                    kinds_ = std::make_unique<BlockRef[]>(slots.size());
                    std::copy(slots.begin(), slots.end(), kinds_.get());
                    picks_ = kEachOwn.data();
                    return;
                }
                kinds[count++] = &slots[slot];
            }
        }
        picks[slot] = static_cast<std::uint8_t>(last);
    }
    kinds_ = std::make_unique<BlockRef[]>(count);
    for (std::size_t kind = 0; kind < count; ++kind)
        kinds_[kind] = *kinds[kind];
    if (count == 1) {
        picks_ = kAllFirst.data();
        return;
    }
    auto* own = new std::uint8_t[slots.size()];
    std::copy_n(picks.begin(), slots.size(), own);
    picks_ = own;
}

PackedLayer::PackedLayer(PackedLayer&& other) noexcept
    : kinds_(std::move(other.kinds_)), picks_(std::exchange(other.picks_, nullptr)) {}

PackedLayer& PackedLayer::operator=(PackedLayer&& other) noexcept {
    if (this != &other) {
        // The old table has to go before picks_ is overwritten; kinds_ frees its own.
        if (OwnsPicks())
            delete[] picks_;
        kinds_ = std::move(other.kinds_);
        picks_ = std::exchange(other.picks_, nullptr);
    }
    return *this;
}

PackedLayer::~PackedLayer() {
    if (OwnsPicks())
        delete[] picks_;
}

bool PackedLayer::OwnsPicks() const {
    // Compares addresses, not contents. Null is what a move leaves behind.
    return picks_ != nullptr && picks_ != kAllFirst.data() && picks_ != kEachOwn.data();
}

void PackedLayer::UnpackInto(std::span<BlockRef> slots) const {
    for (std::size_t slot = 0; slot < slots.size(); ++slot)
        slots[slot] = (*this)[slot];
}

std::size_t PackedLayer::Bytes(std::size_t slots) const {
    if (picks_ == kEachOwn.data())
        return slots * sizeof(BlockRef);
    if (picks_ == kAllFirst.data())
        return sizeof(BlockRef);
    // Kinds are numbered without gaps in order of appearance, so the highest pick plus one is
    // their count. `slots` must not exceed the packed number, or the scan runs past the array.
    const std::size_t kinds = *std::max_element(picks_, picks_ + slots) + std::size_t{1};
    return kinds * sizeof(BlockRef) + slots;
}
