#pragma once

#include "world/Block.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// One layer of a chunk's slots, kept for reading: the distinct blocks the layer holds and, per
// slot, which of them. Generated layers hold one to a few kinds (a layer of stone, of water, of
// air), so most take one reference and a shared table of picks, a mixed layer a byte per slot;
// a layer of many objects of their own (a read chunk file) keeps a reference per slot.
class PackedLayer {
public:
    // Layers of up to this many slots can be packed.
    static constexpr std::size_t kMaxSlots = 256;

    explicit PackedLayer(std::span<const BlockRef> slots);
    PackedLayer(PackedLayer&& other) noexcept;
    PackedLayer& operator=(PackedLayer&& other) noexcept;
    ~PackedLayer();

    const BlockRef& operator[](std::size_t slot) const { return kinds_[picks_[slot]]; }
    // Writes the layer's blocks back into `slots`, as many as it was packed from.
    void UnpackInto(std::span<BlockRef> slots) const;
    // What the layer takes beyond its own object, for `slots` slots.
    std::size_t Bytes(std::size_t slots) const;

private:
    bool OwnsPicks() const;

    std::unique_ptr<BlockRef[]> kinds_;
    // Owned, or one of the shared tables: all zeros (one kind) or each slot its own (no packing).
    const std::uint8_t* picks_ = nullptr;
};
