#pragma once

#include "engine/core/Transform.h"

#include <array>
#include <cstdint>

namespace engine {

// The versions of a transform and of its ancestors at one moment. While they all hold, its
// world pose is what it was then, and need not be worked out again (each step up the chain of
// a world pose builds a matrix). A chain deeper than a few steps is never taken to hold.
class TransformStamp {
public:
    // Every change of a transform's parent counts as a change of the transform itself, so
    // while each link keeps its version it still hangs from the next one, which is alive: the
    // chain need not be walked again.
    bool Holds(const Transform& transform) const {
        if (depth_ < 0 || links_[0] != &transform)
            return false;
        for (std::size_t i = 0; i < static_cast<std::size_t>(depth_); ++i)
            if (links_[i]->version() != versions_[i])
                return false;
        return true;
    }

    void Take(const Transform& transform) {
        depth_ = 0;
        for (const Transform* link = &transform; link != nullptr; link = link->parent()) {
            if (depth_ == kDepth) {
                depth_ = -1;
                return;
            }
            links_[static_cast<std::size_t>(depth_)] = link;
            versions_[static_cast<std::size_t>(depth_)] = link->version();
            ++depth_;
        }
    }

    void Forget() { depth_ = -1; }

private:
    static constexpr int kDepth = 4;
    std::array<const Transform*, kDepth> links_{};
    std::array<std::uint32_t, kDepth> versions_{};
    int depth_ = -1; // -1: nothing taken
};

} // namespace engine
