#pragma once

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

    std::uint32_t operator[](std::size_t index) const {
        return wide_ ? wideValues_[index] : narrow_[index];
    }
    void Set(std::size_t index, std::uint32_t value) {
        if (wide_)
            wideValues_[index] = value;
        else
            narrow_[index] = static_cast<std::uint16_t>(value);
    }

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
