/*
 * Bit set of the sides a capsule touched, with the operators that a scoped enum does not have by
 * itself, so that several contacts merge into one value.
 */
#pragma once

namespace engine {

// Which parts of a character's capsule touched something during its last move.
enum class CollisionFlags : unsigned {
    None = 0,
    Sides = 1u << 0,
    Above = 1u << 1,
    Below = 1u << 2,
};

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
// True if at least one bit of `flag` is set: Sides | Below matches either; None matches nothing.
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
    return (flags & flag) != CollisionFlags::None;
}

} // namespace engine
