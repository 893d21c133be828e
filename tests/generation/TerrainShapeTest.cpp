#include "generation/TerrainGen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Over a square of columns: the share of the land that is lava, and the share of pairs of
// neighbouring dry columns whose heights differ by two or more (a step no jump climbs).
struct Shares {
    double lava = 0.0;
    double steep = 0.0;
};

bool Dry(const TerrainGen::Column& column) {
    return !column.lava && column.height >= 10;
}

Shares Measure(int x0, int z0, int side) {
    const TerrainGen generator;
    long land = 0, lava = 0, pairs = 0, steep = 0;
    std::vector<TerrainGen::Column> row(static_cast<std::size_t>(side));
    std::vector<TerrainGen::Column> previous(static_cast<std::size_t>(side));
    auto pair = [&](const TerrainGen::Column& a, const TerrainGen::Column& b) {
        if (!Dry(a) || !Dry(b))
            return;
        ++pairs;
        steep += std::abs(a.height - b.height) >= 2;
    };
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) {
            const auto i = static_cast<std::size_t>(x);
            row[i] = generator.ShapeColumn(x0 + x, z0 + z);
            land += row[i].lava || Dry(row[i]);
            lava += row[i].lava;
            if (x > 0)
                pair(row[i], row[i - 1]);
            if (z > 0)
                pair(row[i], previous[i]);
        }
        std::swap(row, previous);
    }
    return {static_cast<double>(lava) / static_cast<double>(land),
            static_cast<double>(steep) / static_cast<double>(pairs)};
}

// Two thousand blocks square round the start. Lava is the exception where the land would rise
// too high (0.6 % of it), not a tenth of all land (the contrast-stretched noise gave 14.8 %); and
// the land is walked with auto-step and jumps: 1.9 % of neighbouring dry columns are two or more
// apart (17.3 % before).
TEST(TerrainShapeTest, LavaIsRareAndTheLandCanBeWalked) {
    const Shares shares = Measure(-1000, -1000, 2000);
    EXPECT_GT(shares.lava, 0.001) << "lava plateaus still exist";
    EXPECT_LT(shares.lava, 0.02);
    EXPECT_LT(shares.steep, 0.04);
}

} // namespace
