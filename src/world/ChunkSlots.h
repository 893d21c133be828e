#pragma once

#include "world/Block.h"
#include "world/PackedLayer.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <iterator>
#include <vector>

// A chunk's block slots, layer by layer from the bottom up, `LayerSlots` to a layer: only the
// layers up to the highest one ever written take memory, and land seldom rises past a third of
// a chunk's height. Reads of a layer not yet stored see empty slots.
//
// The slots are open (a reference per slot, in one list, for writers) or packed (per layer, see
// PackedLayer: a generated layer mostly holds one or a few kinds). Any write opens them, and a
// writer may hold a slot's reference until it calls anything else of the chunk; `Pack` packs
// them again once the writing is done. Reads work either way, and nothing read changes with
// packing: every slot keeps the very block it held. Indices are the chunk's (layers outermost).
template <std::size_t LayerSlots>
class ChunkSlots {
    static_assert(LayerSlots > 0 && LayerSlots <= PackedLayer::kMaxSlots);

public:
    // `size` is whole layers.
    explicit ChunkSlots(std::size_t size) : size_(size) { assert(size % LayerSlots == 0); }

    std::size_t size() const { return size_; }
    // Layers stored, from the bottom.
    std::size_t StoredLayers() const {
        return packed_.empty() ? open_.size() / LayerSlots : packed_.size();
    }
    bool IsPacked() const { return !packed_.empty(); }
    // The memory the stored slots take, apart from this object.
    std::size_t Bytes() const {
        std::size_t bytes = open_.capacity() * sizeof(BlockRef);
        bytes += packed_.capacity() * sizeof(PackedLayer);
        for (const PackedLayer& layer : packed_)
            bytes += layer.Bytes(LayerSlots);
        return bytes;
    }

    const BlockRef& operator[](std::size_t index) const {
        if (packed_.empty())
            return index < open_.size() ? open_[index] : empty_;
        const std::size_t layer = index / LayerSlots;
        return layer < packed_.size() ? packed_[layer][index % LayerSlots] : empty_;
    }
    // For writing: opens the slots and stores the layers up to `index` first.
    BlockRef& operator[](std::size_t index) {
        Open();
        if (index >= open_.size())
            Grow(index);
        return open_[index];
    }

    // Empties every slot (the only value assign takes) and gives the layers back.
    void assign(std::size_t size, std::nullptr_t) {
        std::vector<BlockRef>().swap(open_);
        std::vector<PackedLayer>().swap(packed_);
        assert(size % LayerSlots == 0);
        size_ = size;
    }

    // Opens and stores the bottom `layers` layers at once, for a writer that will fill them.
    void StoreLayers(std::size_t layers) {
        Open();
        if (layers * LayerSlots > open_.size())
            Grow(std::min(layers * LayerSlots, size_) - 1);
    }

    // Gives back the stored layers above the highest that holds a block and packs the rest.
    void Pack() {
        if (!packed_.empty())
            return;
        std::size_t layers = (open_.size() + LayerSlots - 1) / LayerSlots;
        while (layers > 0 && LayerIsEmpty(layers - 1))
            --layers;
        packed_.reserve(layers);
        for (std::size_t layer = 0; layer < layers; ++layer)
            packed_.emplace_back(
                std::span<const BlockRef>(open_).subspan(layer * LayerSlots, LayerSlots));
        std::vector<BlockRef>().swap(open_);
    }

    // Every stored slot, in index order, for reading.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = BlockRef;
        using difference_type = std::ptrdiff_t;
        using pointer = const BlockRef*;
        using reference = const BlockRef&;

        Iterator() = default;
        Iterator(const ChunkSlots* slots, std::size_t index) : slots_(slots), index_(index) {}
        const BlockRef& operator*() const { return (*slots_)[index_]; }
        const BlockRef* operator->() const { return &**this; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++index_;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) {
            return a.index_ == b.index_;
        }

    private:
        const ChunkSlots* slots_ = nullptr;
        std::size_t index_ = 0;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, StoredLayers() * LayerSlots}; }

private:
    // Layers are added a few at a time: a generated column rises a layer or two past the one
    // before, and each growth moves every stored slot.
    static constexpr std::size_t kLayersPerGrowth = 4;

    void Open() {
        if (packed_.empty())
            return;
        open_.resize(packed_.size() * LayerSlots);
        for (std::size_t layer = 0; layer < packed_.size(); ++layer)
            packed_[layer].UnpackInto(
                std::span<BlockRef>(open_).subspan(layer * LayerSlots, LayerSlots));
        std::vector<PackedLayer>().swap(packed_);
    }

    bool LayerIsEmpty(std::size_t layer) const {
        const auto first = open_.begin() + static_cast<std::ptrdiff_t>(layer * LayerSlots);
        const auto last = open_.begin() + static_cast<std::ptrdiff_t>(
                                              std::min(open_.size(), (layer + 1) * LayerSlots));
        return std::none_of(first, last, [](const BlockRef& block) { return bool(block); });
    }

    void Grow(std::size_t index) {
        assert(index < size_);
        const std::size_t layers = index / LayerSlots + 1;
        const std::size_t stored = open_.size() / LayerSlots;
        std::size_t wanted = std::max(layers, stored + kLayersPerGrowth) * LayerSlots;
        wanted = std::min(std::max(wanted, index + 1), size_);
        open_.reserve(wanted);
        open_.resize(wanted);
    }

    std::vector<BlockRef> open_;
    std::vector<PackedLayer> packed_;
    std::size_t size_;
    static inline const BlockRef empty_{};
};
