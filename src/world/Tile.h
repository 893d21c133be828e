#pragma once

#include <cstdint>

// A cell of the 60 x 60 block atlas: x counted from the left, y from the top.
struct Tile {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr bool operator==(const Tile&) const = default;
};
