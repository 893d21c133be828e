/*
 * An integer triple with equality, addition and a hash, usable as a key in unordered containers
 * through Vector3IntHash. Sums and hash products are worked out in unsigned arithmetic, where
 * overflow wraps instead of being undefined.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A second integer triple with the same hashing as WorldPos.
struct Vector3Int {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(std::int32_t px, std::int32_t py, std::int32_t pz) : x(px), y(py), z(pz) {}

    constexpr bool operator==(const Vector3Int&) const = default;
    constexpr Vector3Int operator+(const Vector3Int& other) const {
        return {Add(x, other.x), Add(y, other.y), Add(z, other.z)};
    }

    // Multiplication binds tighter than ^, so three products are mixed: (1, 1, 0) gives 1619 ^
    // 31337 = 31802.
    constexpr std::int32_t GetHashCode() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) * 1619u ^
                                         static_cast<std::uint32_t>(y) * 31337u ^
                                         static_cast<std::uint32_t>(z) * 6971u);
    }

    // "(1, -2, 3)"
    std::string ToString() const;

private:
    // Wrapping addition, as the hash arithmetic wraps.
    static constexpr std::int32_t Add(std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) +
                                         static_cast<std::uint32_t>(b));
    }
};

struct Vector3IntHash {
    std::size_t operator()(const Vector3Int& v) const {
        // Going through 32 unsigned bits keeps a negative hash from being sign-extended: -1
        // becomes 4294967295.
        return static_cast<std::size_t>(static_cast<std::uint32_t>(v.GetHashCode()));
    }
};
