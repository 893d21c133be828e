#pragma once

#include <cmath>
#include <cstdint>

// How far a world reaches. Nobody walks or flies a million blocks from the start (at flying
// speed that is days of play), so anything farther, whether from a file, a preference or
// arithmetic gone wrong, is damage: it is refused as a position, and every sum of block or
// chunk coordinates stays far from the ends of a 32-bit integer and well inside the range where
// a float still holds whole blocks.
namespace WorldLimits {

// Horizontal coordinates (x and z) of blocks, chunks, creatures and the player.
inline constexpr std::int32_t reach = 1 << 20;
// Heights: the world is 70 blocks high; a new player drops from 100, and fliers go higher.
inline constexpr std::int32_t lowest = -1000;
inline constexpr std::int32_t highest = 10000;

constexpr bool Horizontal(std::int64_t v) {
    return v >= -reach && v <= reach;
}
constexpr bool Height(std::int64_t v) {
    return v >= lowest && v <= highest;
}
constexpr bool Reachable(std::int64_t x, std::int64_t y, std::int64_t z) {
    return Horizontal(x) && Height(y) && Horizontal(z);
}
// Also false for NaN and infinities.
inline bool Reachable(float x, float y, float z) {
    auto within = [](float v, float lo, float hi) {
        return v >= lo && v <= hi;
    };
    constexpr auto r = static_cast<float>(reach);
    return within(x, -r, r) && within(y, static_cast<float>(lowest), static_cast<float>(highest)) &&
           within(z, -r, r);
}

} // namespace WorldLimits
