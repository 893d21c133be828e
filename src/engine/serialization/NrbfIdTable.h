#pragma once

// Object ids of a stream mapped to indices. Ids are small and dense in practice (the platform
// numbers objects from 1, value types negative), so vectors serve them; a hash map takes
// whatever a hostile stream invents beyond `denseLimit`.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::nrbf {

class IdTable {
public:
    explicit IdTable(std::size_t denseLimit) { Reset(denseLimit); }

    // Empty, keeping the room already taken.
    void Reset(std::size_t denseLimit) {
        limit_ = denseLimit;
        positive_.clear();
        negative_.clear();
        sparse_.clear();
        positive_.reserve(std::min<std::size_t>(denseLimit / 8, 4096));
        negative_.reserve(std::min<std::size_t>(denseLimit / 8, 4096));
    }

    // False when the id is already present.
    bool Insert(std::int32_t id, std::uint32_t value) {
        std::vector<std::uint32_t>* dense = Dense(id);
        if (dense == nullptr) {
            return sparse_.emplace(id, value).second;
        }
        std::size_t slot = Slot(id);
        if (slot >= dense->size()) {
            dense->resize(std::max(slot + 1, dense->size() * 2), 0);
        }
        if ((*dense)[slot] != 0) {
            return false;
        }
        (*dense)[slot] = value + 1;
        return true;
    }

    // Null when absent.
    const std::uint32_t* Find(std::int32_t id) const {
        const std::vector<std::uint32_t>* dense = const_cast<IdTable*>(this)->Dense(id);
        if (dense == nullptr) {
            auto found = sparse_.find(id);
            return found == sparse_.end() ? nullptr : &found->second;
        }
        std::size_t slot = Slot(id);
        if (slot >= dense->size() || (*dense)[slot] == 0) {
            return nullptr;
        }
        found_ = (*dense)[slot] - 1;
        return &found_;
    }

private:
    static std::size_t Slot(std::int32_t id) {
        return id >= 0 ? static_cast<std::size_t>(id) : static_cast<std::size_t>(-(id + 1));
    }

    std::vector<std::uint32_t>* Dense(std::int32_t id) {
        if (Slot(id) >= limit_) {
            return nullptr;
        }
        return id >= 0 ? &positive_ : &negative_;
    }

    std::size_t limit_;
    std::vector<std::uint32_t> positive_; // value + 1; 0 for absent
    std::vector<std::uint32_t> negative_;
    std::unordered_map<std::int32_t, std::uint32_t> sparse_;
    mutable std::uint32_t found_ = 0;
};

} // namespace engine::nrbf
