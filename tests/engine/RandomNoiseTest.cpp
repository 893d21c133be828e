/*
 * Pins down the random generator and the gradient noise: their ranges, their repeatability and,
 * where other output depends on them, their exact values. The generator is one shared state, so
 * each of its tests seeds it before drawing. Its draws are checked in lockstep against the
 * standard library's engine, and the noise grid against the single-point function.
 */
#include "engine/core/Noise.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

TEST(Random, IntegerRangeExcludesTheUpperBound) {
    engine::Random::InitState(7);
    std::set<int> seen;
    // With five possible values, 2000 draws make it practically impossible to miss one by chance.
    for (int i = 0; i < 2000; ++i)
        seen.insert(engine::Random::Range(-2, 3));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
    EXPECT_EQ(engine::Random::Range(5, 1), 5);
}

TEST(Random, RealRangeIncludesBothEnds) {
    engine::Random::InitState(11);
    // Each starts at the opposite end, so the first draw can replace both.
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < 200000; ++i) {
        float value = engine::Random::Range(0.0f, 1.0f);
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // About 20 of the 200000 draws should fall within 1e-4 of each end.
    EXPECT_LT(low, 1e-4f);
    EXPECT_GT(high, 1.0f - 1e-4f);
    EXPECT_EQ(engine::Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, SeedingRepeatsTheSequence) {
    engine::Random::InitState(42);
    int a = engine::Random::Range(0, 1000000);
    float b = engine::Random::value();
    engine::Random::InitState(42);
    EXPECT_EQ(engine::Random::Range(0, 1000000), a);
    EXPECT_EQ(engine::Random::value(), b);
}

TEST(Random, WorkDoneWithoutDrawingLeavesTheSequenceWhereItWas) {
    engine::Random::InitState(42);
    const int first = engine::Random::Range(0, 1000000);
    const float second = engine::Random::value();
    engine::Random::InitState(42);
    // Lies outside the range drawn from, so work that never ran would show.
    int inside = -1;
    // The work continues the sequence from where it stands, and the state is then put back, so the
    // next draw outside gives the same first number again.
    engine::Random::WithoutDrawing([&inside] { inside = engine::Random::Range(0, 1000000); });
    EXPECT_EQ(inside, first) << "the work draws as it would have";
    EXPECT_EQ(engine::Random::Range(0, 1000000), first);
    EXPECT_EQ(engine::Random::value(), second);
}

// Seeded runs and the generated terrain of every stored world depend on the sequence: it is the
// standard 64-bit Mersenne Twister's, drawn through the standard uniform distributions, over
// several refills of its state and across a restore.
TEST(Random, DrawsTheStandardSequenceForASeed) {
    // The last seed uses the high bits too, so a seed cut to 32 bits would fail.
    for (const std::uint64_t seed : {0ull, 1ull, 20261223ull, 0xfedcba9876543210ull}) {
        engine::Random::InitState(seed);
        std::mt19937_64 reference(seed);
        for (int i = 0; i < 2000; ++i) {
            // The spans run from a single value at i = 0 up to 100003; i = 1 gives -4 to 7916.
            // Both sides must consume equally many words of the engine for every span, or all
            // later draws drift apart.
            const int min = i % 11 - 5, max = min + 1 + (i * 7919) % 100003;
            std::uniform_int_distribution<std::uint64_t> pick(
                0, static_cast<std::uint64_t>(max - min - 1));
            ASSERT_EQ(engine::Random::Range(min, max), min + static_cast<int>(pick(reference)))
                << "seed " << seed << ", draw " << i;
            if (i % 3 == 0) {
                // The top 24 bits of a word divided by 2^24 - 1, so that all ones give exactly 1.
                const auto bits = static_cast<float>(reference() >> 40 & 0xffffff);
                ASSERT_EQ(engine::Random::value(), bits / 16777215.0f);
            }
            // The reference draws nothing here, so the two agree afterwards only if the state is
            // restored. 500 draws are more than the engine's 312 words of state, which forces a
            // refill in between.
            if (i == 1000)
                engine::Random::WithoutDrawing([] {
                    for (int j = 0; j < 500; ++j)
                        engine::Random::value();
                });
        }
        // The widest span: every int but the largest.
        std::uniform_int_distribution<std::uint64_t> wide(0, 0xfffffffeull);
        // The sum is formed in 64 bits because the offset, up to 4294967294, does not fit an int.
        EXPECT_EQ(engine::Random::Range(INT32_MIN, INT32_MAX),
                  static_cast<int>(static_cast<std::int64_t>(wide(reference)) + INT32_MIN));
    }
}

// The grid is how terrain reads its noise, so its values are the point values exactly: over
// negative and positive coordinates, lattice crossings, the 256 wrap, and grids longer than the
// terms it keeps at a time.
TEST(PerlinNoise, TheGridGivesEachPointItsValueExactly) {
    // From 255.5, steps of 0.1 reach 256 at the sixth point, while -0.25 passes zero on the other
    // axis. The last grid has no columns in x and must be accepted with empty output.
    const struct {
        float startX, startY, step;
        std::size_t countX, countY;
    } grids[] = {
        {1327.0f * 0.008f, -1337.0f * 0.008f, 0.008f, 10, 10},
        {-70.0f * 0.9f, 2674.0f * 0.9f, 0.9f, 10, 10},
        {255.5f, -0.25f, 0.1f, 10, 10},
        {-3.0f, 17.0f, 0.35f, 3, 40},
        {0.0f, 0.0f, 1.0f, 0, 4},
    };
    for (const auto& grid : grids) {
        std::vector<float> xs, ys, out(grid.countX * grid.countY, -1.0f);
        for (std::size_t i = 0; i < grid.countX; ++i)
            xs.push_back(grid.startX + static_cast<float>(i) * grid.step);
        for (std::size_t j = 0; j < grid.countY; ++j)
            ys.push_back(grid.startY + static_cast<float>(j) * grid.step);
        engine::PerlinNoiseGrid(xs, ys, out);
        // x varies slowest: in the 3 by 40 grid, point (1, 2) is at index 42.
        for (std::size_t i = 0; i < xs.size(); ++i)
            for (std::size_t j = 0; j < ys.size(); ++j)
                ASSERT_EQ(out[i * ys.size() + j], engine::PerlinNoise(xs[i], ys[j]))
                    << xs[i] << ", " << ys[j];
    }
}

TEST(PerlinNoise, IsDeterministicSmoothAndAboutZeroToOne) {
    float low = 1.0f;
    float high = 0.0f;
    for (int x = -200; x < 200; ++x) {
        for (int y = -50; y < 50; ++y) {
            float fx = static_cast<float>(x) * 0.173f;
            float fy = static_cast<float>(y) * 0.291f + 1337.0f;
            float value = engine::PerlinNoise(fx, fy);
            ASSERT_EQ(value, engine::PerlinNoise(fx, fy));
            // The margin is deliberate slack: values may pass 0 or 1 slightly, so callers cannot
            // count on a strict range.
            ASSERT_GE(value, -0.05f);
            ASSERT_LE(value, 1.05f);
            // Gradient noise changes little over a small step.
            ASSERT_NEAR(value, engine::PerlinNoise(fx + 0.001f, fy), 0.01f);
            low = std::min(low, value);
            high = std::max(high, value);
        }
    }
    EXPECT_LT(low, 0.25f);
    EXPECT_GT(high, 0.75f);
    // At whole coordinates the distance to the lattice point is zero, so its gradient adds nothing
    // and the middle value remains.
    EXPECT_EQ(engine::PerlinNoise(3.0f, -7.0f), 0.5f);
}
