#pragma once

#include <cstdint>

// The six sides of a block; the values are stored in saved worlds.
enum class Direction : std::int32_t {
    north = 0, // +z
    east = 1,  // +x
    south = 2, // -z
    west = 3,  // -x
    up = 4,    // +y
    down = 5,  // -y
};
