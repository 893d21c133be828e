#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace engine {

// The one global pseudo-random generator. It is seeded from the clock at start-up; the game
// never seeds it (the --seed option and tests may, for repeatable runs).
class Random {
public:
    static void InitState(std::uint64_t seed);
    // An integer in [min, max); min itself when max <= min.
    static int Range(int min, int max);
    // As many integers in [min, max) as `draws` holds, drawn as that many calls of the above.
    static void Range(int min, int max, std::span<int> draws);
    // A real in [min, max], both ends included.
    static float Range(float min, float max);
    // A real in [0, 1], both ends included.
    static float value();
    // Runs work and puts the generator back as it was, so that work nobody sees the randomness
    // of (an icon's snapshot) can be done at any time without moving a seeded run's draws.
    static void WithoutDrawing(const std::function<void()>& work);
};

} // namespace engine
