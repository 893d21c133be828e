#pragma once

#include <cstdint>

namespace engine {

// The one global pseudo-random generator. It is seeded from the clock at start-up; the game
// never seeds it (the --seed option and tests may, for repeatable runs).
class Random {
public:
    static void InitState(std::uint64_t seed);
    // An integer in [min, max); min itself when max <= min.
    static int Range(int min, int max);
    // A real in [min, max], both ends included.
    static float Range(float min, float max);
    // A real in [0, 1], both ends included.
    static float value();
};

} // namespace engine
