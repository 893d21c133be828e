/*
 * Maps addresses to numbers by hashing a key to a slot and stepping on until the key or an empty
 * slot turns up. The slot count is zero or a power of two, which the masks rely on, and at most
 * half the slots are in use, so a search ends. A null key marks an empty slot, so null must not be
 * inserted.
 */
#pragma once

// Addresses of objects to indices: an open-addressing table, since a node-based map costs an
// allocation per object written.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine::nrbf {

class PointerIndex {
public:
    // Null when absent.
    const std::uint32_t* Find(const void* key) const {
        if (slots_.empty()) {
            return nullptr;
        }
        std::size_t mask = slots_.size() - 1;
        for (std::size_t at = Hash(key) & mask;; at = (at + 1) & mask) {
            const Slot& slot = slots_[at];
            if (slot.key == key) {
                return &slot.value;
            }
            if (slot.key == nullptr) {
                return nullptr;
            }
        }
    }

    // `key` must be absent.
    void Insert(const void* key, std::uint32_t value) {
        // In 64 slots 32 keys fit; the 33rd gives 66 > 64 and doubles the table, after which
        // pointers from Find no longer hold.
        if ((count_ + 1) * 2 > slots_.size()) {
            Grow();
        }
        std::size_t mask = slots_.size() - 1;
        std::size_t at = Hash(key) & mask;
        while (slots_[at].key != nullptr) {
            at = (at + 1) & mask;
        }
        slots_[at] = {key, value};
        ++count_;
    }

    // Empty, keeping the room already taken.
    void Clear() {
        if (count_ > 0) {
            std::fill(slots_.begin(), slots_.end(), Slot{});
            count_ = 0;
        }
    }

    void Reserve(std::size_t count) {
        while ((count + count_) * 2 > slots_.size()) {
            Grow();
        }
    }

private:
    struct Slot {
        const void* key = nullptr;
        std::uint32_t value = 0;
    };

    static std::size_t Hash(const void* key) {
        auto bits = reinterpret_cast<std::uintptr_t>(key);
        // Drops the low four bits, which alignment often leaves alike, then takes the product from
        // bit 20 up, as its lowest bits are mixed least.
        return static_cast<std::size_t>((bits >> 4) * 0x9e3779b97f4a7c15ull >> 20);
    }

    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        // Insert counts the keys again.
        count_ = 0;
        for (const Slot& slot : old) {
            if (slot.key != nullptr) {
                Insert(slot.key, slot.value);
            }
        }
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

} // namespace engine::nrbf
