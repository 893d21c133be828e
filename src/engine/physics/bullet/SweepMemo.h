#pragma once

#include "engine/physics/bullet/SweepTests.h"

#include <array>
#include <cstdint>

namespace engine::physics {

// A creature standing still, or a player on the ground, sweeps its shape the same way frame
// after frame: from the same place, by the same motion, against the same mesh in the same
// place. The last answers are kept and given again while every input is the same to the bit.
// Spheres and capsules against meshes are kept; other sweeps are always worked out.
class SweepMemo {
public:
    using Work = bool (*)(const Body&, const ConvexSweep&, SweepResult&);
    // What `work` gives for the sweep, from what was kept if it can be.
    bool Sweep(const Body& body, const ConvexSweep& sweep, SweepResult& result, Work work);

private:
    static constexpr std::size_t kWords = 52;
    static constexpr std::size_t kEntries = 32;
    using Key = std::array<std::uint32_t, kWords>;
    struct Entry {
        bool used = false;
        Key key{};
        bool found = false;
        SweepResult result; // as the sweep left it
    };
    static Key KeyOf(const Body& body, const ConvexSweep& sweep, const SweepResult& result);
    static std::size_t Slot(const Key& key);

    std::array<Entry, kEntries> entries_;
};

} // namespace engine::physics
