#pragma once

#include <cstddef>
#include <cstdint>

// An integer block position: the origin of a chunk in world coordinates, or a block inside a
// stored chunk in chunk-local coordinates.
struct WorldPos {
    static constexpr std::int32_t X_PRIME = 1619;
    static constexpr std::int32_t Y_PRIME = 31337;
    static constexpr std::int32_t Z_PRIME = 6971;

    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;

    constexpr WorldPos() = default;
    constexpr WorldPos(std::int32_t px, std::int32_t py, std::int32_t pz) : x(px), y(py), z(pz) {}

    constexpr bool operator==(const WorldPos&) const = default;

    // Stored worlds were keyed with this exact value, so it is part of the format: each product
    // wraps in 32 bits, then the three are combined with exclusive or.
    constexpr std::int32_t GetHashCode() const {
        return static_cast<std::int32_t>(Wrap(x, X_PRIME) ^ Wrap(y, Y_PRIME) ^ Wrap(z, Z_PRIME));
    }

private:
    static constexpr std::uint32_t Wrap(std::int32_t value, std::int32_t prime) {
        return static_cast<std::uint32_t>(value) * static_cast<std::uint32_t>(prime);
    }
};

struct WorldPosHash {
    std::size_t operator()(const WorldPos& pos) const {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(pos.GetHashCode()));
    }
};
