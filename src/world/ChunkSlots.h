#pragma once

#include "world/Block.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <vector>

// A chunk's block slots, stored layer by layer from the bottom up: only the layers up to the
// highest one ever written take memory, and land seldom rises past a third of a chunk's height.
// Reads of a layer not yet stored see empty slots; writing one stores every layer up to it.
// Indices are the chunk's (layers outermost), and iteration visits the stored slots only, which
// are all that can hold a block.
class ChunkSlots {
public:
    ChunkSlots(std::size_t size, std::size_t layerSize) : size_(size), layerSize_(layerSize) {}

    std::size_t size() const { return size_; }
    // Slots the stored layers hold room for.
    std::size_t capacity() const { return cells_.capacity(); }

    const BlockRef& operator[](std::size_t index) const {
        return index < cells_.size() ? cells_[index] : empty_;
    }
    // For writing: stores the layers up to `index` first.
    BlockRef& operator[](std::size_t index) {
        if (index >= cells_.size())
            Grow(index);
        return cells_[index];
    }

    // Empties every slot (the only value assign takes) and gives the layers back.
    void assign(std::size_t size, std::nullptr_t) {
        std::vector<BlockRef>().swap(cells_);
        size_ = size;
    }

    // Stores the bottom `layers` layers at once, for a writer that knows it will fill them.
    void StoreLayers(std::size_t layers) {
        if (layers * layerSize_ > cells_.size())
            Grow(std::min(layers * layerSize_, size_) - 1);
    }

    // Gives back the stored layers above the highest that holds a block.
    void Trim() {
        std::size_t used = cells_.size();
        while (used > 0 && !cells_[used - 1])
            --used;
        used = (used + layerSize_ - 1) / layerSize_ * layerSize_;
        cells_.resize(used);
        cells_.shrink_to_fit();
    }

    auto begin() { return cells_.begin(); }
    auto end() { return cells_.end(); }
    auto begin() const { return cells_.begin(); }
    auto end() const { return cells_.end(); }

private:
    // Layers are added a few at a time: a generated column rises a layer or two past the one
    // before, and each growth moves every stored slot.
    static constexpr std::size_t kLayersPerGrowth = 4;

    void Grow(std::size_t index) {
        assert(index < size_);
        const std::size_t layers = index / layerSize_ + 1;
        const std::size_t stored = cells_.size() / layerSize_;
        std::size_t wanted = std::max(layers, stored + kLayersPerGrowth) * layerSize_;
        wanted = std::min(std::max(wanted, index + 1), size_);
        cells_.reserve(wanted);
        cells_.resize(wanted);
    }

    std::vector<BlockRef> cells_;
    std::size_t size_;
    std::size_t layerSize_;
    static inline const BlockRef empty_{};
};
