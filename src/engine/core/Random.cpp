#include "engine/core/Random.h"

#include <chrono>
#include <cmath>
#include <random>

namespace engine {
namespace {

std::mt19937_64& Generator() {
    static std::mt19937_64 generator(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

// 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly.
float UnitInclusive() {
    constexpr std::uint64_t kMax = (1u << 24) - 1;
    return static_cast<float>(Generator()() >> 40 & kMax) / static_cast<float>(kMax);
}

} // namespace

void Random::InitState(std::uint64_t seed) {
    Generator().seed(seed);
}

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    std::uniform_int_distribution<std::uint64_t> pick(0, span - 1);
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(pick(Generator())));
}

float Random::Range(float min, float max) {
    float result = min + (max - min) * UnitInclusive();
    // Rounding can step just past an end; both ends are included, nothing beyond.
    if (min <= max)
        return std::fmin(std::fmax(result, min), max);
    return std::fmin(std::fmax(result, max), min);
}

float Random::value() {
    return UnitInclusive();
}

void Random::WithoutDrawing(const std::function<void()>& work) {
    const std::mt19937_64 kept = Generator();
    work();
    Generator() = kept;
}

} // namespace engine
