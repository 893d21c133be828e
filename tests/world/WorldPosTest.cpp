/*
 * Checks the value types used for positions and structure indexing: hashing, equality, addition,
 * printing and index order. Expected numbers are worked out independently of the code under test,
 * so a changed prime or axis order shows up.
 */
#include "world/WorldPos.h"

#include "world/Structure.h"
#include "world/Vector3Int.h"

#include <gtest/gtest.h>

#include <unordered_map>

TEST(WorldPosTest, HashIsTheWrappingPrimeProductsCombinedWithXor) {
    // The products are 1619, 62674 and 20913; their exclusive or is 41776.
    EXPECT_EQ(WorldPos(1, 2, 3).GetHashCode(), 41776);
    // Each product wraps in 32 bits before the exclusive or.
    WorldPos big(1326440, -7, 2000000000);
    // The products are formed in 64 bits and then cut to 32, which avoids signed overflow in the
    // test itself.
    auto wrap = [](std::int64_t v) {
        return static_cast<std::uint32_t>(v);
    };
    std::uint32_t expected =
        wrap(1326440LL * 1619) ^ wrap(-7LL * 31337) ^ wrap(2000000000LL * 6971);
    EXPECT_EQ(static_cast<std::uint32_t>(big.GetHashCode()), expected);
    EXPECT_EQ(Vector3Int(1, 2, 3).GetHashCode(), 41776);
}

TEST(WorldPosTest, EqualityTakesAllThreeComponentsAndKeysADictionary) {
    std::unordered_map<WorldPos, int, WorldPosHash> map;
    map[{-10, 0, 20}] = 1;
    map[{20, 0, -10}] = 2;
    EXPECT_EQ(map.at({-10, 0, 20}), 1);
    EXPECT_EQ(map.at({20, 0, -10}), 2);
    EXPECT_FALSE(map.contains({-10, 1, 20}));
}

TEST(Vector3IntTest, AddsComparesAndPrints) {
    Vector3Int a(1, -2, 3);
    EXPECT_EQ(a.ToString(), "(1, -2, 3)");
    EXPECT_EQ(a + Vector3Int(1, 1, 1), Vector3Int(2, -1, 4));
    EXPECT_NE(a, Vector3Int(1, -2, 4));
}

TEST(StructureTest, CalcIndexRunsXThenYThenZ) {
    Structure structure;
    EXPECT_EQ(structure.CalcIndex(1, 2, 3), 86);
    structure.width = 3;
    structure.height = 7;
    // One step in y skips a row of 3 and one step in z a layer of 3 * 7 = 21, so the index is 2 +
    // 3 + 21 = 26.
    EXPECT_EQ(structure.CalcIndex(2, 1, 1), 2 + 3 * (1 + 7));
}
