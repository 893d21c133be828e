#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::physics {

// Unsigned indices stored two bytes wide while every value they may hold fits, four otherwise.
// A chunk's collider counts its corners, triangles and cells in the thousands, so its index
// lists take half the room; a large model's lists simply stay wide.
class IndexList {
public:
    // `count` zeros, wide enough for values up to `largest`.
    void Assign(std::size_t count, std::size_t largest) {
        wide_ = largest > 0xFFFF;
        if (wide_) {
            std::vector<std::uint16_t>().swap(narrow_);
            wideValues_.assign(count, 0);
        } else {
            std::vector<std::uint32_t>().swap(wideValues_);
            narrow_.assign(count, 0);
        }
    }
    void Clear() {
        narrow_.clear();
        wideValues_.clear();
    }
    // Clears and gives the room back.
    void Release() {
        std::vector<std::uint16_t>().swap(narrow_);
        std::vector<std::uint32_t>().swap(wideValues_);
    }
    // Keeps the first `count` values and gives the rest of the room back.
    void ShrinkTo(std::size_t count) {
        if (count >= size())
            return;
        narrow_.resize(std::min(count, narrow_.size()));
        wideValues_.resize(std::min(count, wideValues_.size()));
        narrow_.shrink_to_fit();
        wideValues_.shrink_to_fit();
    }

    std::uint32_t operator[](std::size_t index) const {
        return wide_ ? wideValues_[index] : narrow_[index];
    }
    void Set(std::size_t index, std::uint32_t value) {
        if (wide_)
            wideValues_[index] = value;
        else
            narrow_[index] = static_cast<std::uint16_t>(value);
    }

    // The largest value the list's width holds.
    std::size_t Limit() const { return wide_ ? 0xFFFFFFFFu : 0xFFFFu; }
    std::size_t size() const { return wide_ ? wideValues_.size() : narrow_.size(); }
    bool empty() const { return size() == 0; }
    std::size_t Bytes() const {
        return narrow_.capacity() * sizeof(std::uint16_t) +
               wideValues_.capacity() * sizeof(std::uint32_t);
    }

private:
    std::vector<std::uint16_t> narrow_;
    std::vector<std::uint32_t> wideValues_;
    bool wide_ = false;
};

} // namespace engine::physics
