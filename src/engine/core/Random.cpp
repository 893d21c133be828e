#include "engine/core/Random.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>

namespace engine {
namespace {

// The 64-bit Mersenne Twister (MT19937-64), drawn from a buffer of tempered words. Its
// sequence for a seed is the standard one, draw for draw: seeded worlds and every stored
// world's generated terrain depend on it. The standard library's engine makes the same numbers
// three times slower, because it tempers one word per draw and branches on a random bit.
class Twister {
public:
    explicit Twister(std::uint64_t seed) { Seed(seed); }

    void Seed(std::uint64_t seed) {
        state_[0] = seed;
        for (std::size_t i = 1; i < kWords; ++i)
            state_[i] = kSeedFactor * (state_[i - 1] ^ (state_[i - 1] >> 62)) + i;
        next_ = kWords;
    }

    std::uint64_t operator()() {
        if (next_ >= kWords)
            Refill();
        return words_[next_++];
    }

private:
    static constexpr std::size_t kWords = 312, kShift = 156;
    static constexpr std::uint64_t kSeedFactor = 6364136223846793005ull;
    static constexpr std::uint64_t kMatrix = 0xb5026f5aa96619e9ull;
    static constexpr std::uint64_t kLower = (std::uint64_t{1} << 31) - 1, kUpper = ~kLower;

    static std::uint64_t Twist(std::uint64_t word, std::uint64_t nextWord, std::uint64_t far) {
        const std::uint64_t y = (word & kUpper) | (nextWord & kLower);
        return far ^ (y >> 1) ^ (kMatrix & (0 - (y & 1)));
    }

    static std::uint64_t Temper(std::uint64_t z) {
        z ^= (z >> 29) & 0x5555555555555555ull;
        z ^= (z << 17) & 0x71d67fffeda60000ull;
        z ^= (z << 37) & 0xfff7eee000000000ull;
        return z ^ (z >> 43);
    }

    void Refill() {
        std::size_t i = 0;
        for (; i < kWords - kShift; ++i)
            state_[i] = Twist(state_[i], state_[i + 1], state_[i + kShift]);
        for (; i < kWords - 1; ++i)
            state_[i] = Twist(state_[i], state_[i + 1], state_[i + kShift - kWords]);
        state_[kWords - 1] = Twist(state_[kWords - 1], state_[0], state_[kShift - 1]);
        for (i = 0; i < kWords; ++i)
            words_[i] = Temper(state_[i]);
        next_ = 0;
    }

    std::array<std::uint64_t, kWords> state_{};
    std::array<std::uint64_t, kWords> words_{};
    std::size_t next_ = kWords;
};

Twister& Generator() {
    static Twister generator(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

// 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly.
float UnitInclusive() {
    constexpr std::uint64_t kMax = (1u << 24) - 1;
    return static_cast<float>(Generator()() >> 40 & kMax) / static_cast<float>(kMax);
}

// An unbiased integer in [0, span) by multiplying up and keeping the high word (Lemire's
// method), drawing again only in the rare case the low word shows bias; the standard library's
// uniform integer distribution does the same, so the draws match it.
std::uint64_t Below(Twister& generator, std::uint64_t span) {
    __extension__ using Wide = unsigned __int128;
    Wide product = Wide{generator()} * span;
    auto low = static_cast<std::uint64_t>(product);
    if (low < span) {
        const std::uint64_t threshold = (0 - span) % span;
        while (low < threshold) {
            product = Wide{generator()} * span;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}

} // namespace

void Random::InitState(std::uint64_t seed) {
    Generator().Seed(seed);
}

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(Below(Generator(), span)));
}

void Random::Range(int min, int max, std::span<int> draws) {
    if (max <= min) {
        std::fill(draws.begin(), draws.end(), min);
        return;
    }
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    Twister& generator = Generator();
    for (int& draw : draws)
        draw = static_cast<int>(static_cast<std::int64_t>(min) +
                                static_cast<std::int64_t>(Below(generator, span)));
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
    const Twister kept = Generator();
    work();
    Generator() = kept;
}

} // namespace engine
