/*
 * Stamps small hand-made templates into an empty chunk with GenerateTree and reads the cells back
 * to see which template was picked and where it landed. Where the pick matters, the entries of a
 * list differ in their height in leaves, so counting leaves upwards from the start cell names the
 * entry. Tests that stamp repeatedly clear cells between stamps, because leaves left from an
 * earlier stamp would be counted again. CheckFits is tested apart from this, on a chunk set up by
 * hand.
 */
#include "GenerationFixture.h"
#include "blocks/CubeBlocks.h"
#include "blocks/PlantBlocks.h"
#include "world/BlockAir.h"

#include <vector>

using RuVoxel::Chunk;

class TemplateStampTest : public GenerationTest {
protected:
    void SetUp() override {
        GenerationTest::SetUp();
        chunk = &EmptyChunk(0, 0);
    }
    // Cells of the column at local (x, z) holding leaves, from y upwards.
    int StackAt(int x, int y, int z) const {
        int count = 0;
        // The height bound comes first, so a stack ending at y = 69 stops the count before a slot
        // past the top is read.
        while (y + count < 70 && Is<BlockLeaves>(chunk->Slot(x, y + count, z)))
            ++count;
        return count;
    }
    // Empties the cells only: maxHeight and BlockHeights keep what earlier stamps wrote, so do not
    // check heights after reusing a column this way.
    void ClearColumn(int x, int z) {
        for (int y = 0; y < 70; ++y)
            chunk->Slot(x, y, z) = nullptr;
    }
    // Entries 1, 2, 3 ... leaves high, so the height tells which one was stamped.
    std::vector<Structure> Stacks(int count) {
        std::vector<Structure> list;
        for (int i = 1; i <= count; ++i)
            list.push_back(Box(1, i, 1, BlockType::Leaves));
        return list;
    }
    Chunk* chunk = nullptr;
    // Tests hand it lists held in local vectors that outlive the GenerateTree calls; keep it so
    // when adding a test.
    TerrainGen generator;
};

// Here x and z are world coordinates of the footprint's lowest corner. The chunk covers x from -10
// to -1 and z from 20 to 29, so width 3 at x = -3 ends on -1 and fits, while at x = -2 it would
// end on 0 and does not. The y of 99 must not affect the answer.
TEST(CheckFitsTest, FootprintMustLieInsideTheChunk) {
    Chunk chunk;
    chunk.worldPos = {-10, 0, 20};
    struct Case {
        int width, depth, x, z;
        bool fits;
    } cases[] = {
        {3, 3, -10, 20, true},   {3, 3, -11, 20, false}, {3, 3, -10, 19, false},
        {3, 3, -3, 27, true},    {3, 3, -2, 27, false},  {3, 3, -3, 28, false},
        {10, 10, -10, 20, true}, {1, 1, -1, 29, true},   {5, 1, -5, 29, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerrainGen::CheckFits(c.width, c.depth, c.x, 99, c.z, &chunk), c.fits)
            << c.width << "x" << c.depth << " at " << c.x << "," << c.z;
}

// The position given to GenerateTree is the middle of the template, not its corner as in
// CheckFits: a 3 x 3 one at x = 1 covers 0 to 2 and at x = 8 covers 7 to 9, so 0 and 9 would
// overhang.
TEST_F(TemplateStampTest, BroadTemplatesAreSkippedAtChunkEdgesOneColumnOnesNever) {
    std::vector<Structure> broad{Box(3, 2, 3, BlockType::Leaves)};
    std::vector<Structure> single{Box(1, 2, 1, BlockType::Leaves)};
    struct Case {
        const std::vector<Structure>* list;
        int x, z;
        bool placed;
    } cases[] = {{&broad, 0, 5, false}, {&broad, 1, 5, true},  {&broad, 8, 8, true},
                 {&broad, 9, 5, false}, {&broad, 5, 0, false}, {&broad, 5, 9, false},
                 {&single, 0, 0, true}, {&single, 9, 9, true}};
    for (const Case& c : cases) {
        chunk->blocks.assign(chunk->blocks.size(), nullptr);
        generator.Trees = *c.list;
        generator.GenerateTree(c.x, 30, c.z, chunk, 8.0f, 0.0f, false, false);
        EXPECT_EQ(StackAt(c.x, 30, c.z) == 2, c.placed) << c.x << "," << c.z;
        // StackAt sees only the middle column, so the whole chunk is searched for pieces stamped
        // before the template was given up.
        if (!c.placed) {
            for (const BlockRef& block : chunk->blocks)
                ASSERT_EQ(block, nullptr) << "part of a skipped template was placed";
        }
    }
}

// Five leaves from y = 67 would fill 67 to 71, but cells end at 69, so three remain. The heights
// still record 67 + 5 - 1 = 71, and only for the stamped column.
TEST_F(TemplateStampTest, VoxelsAboveTheTopAreDroppedButRaiseTheHeights) {
    std::vector<Structure> tall{Box(1, 5, 1, BlockType::Leaves)};
    generator.Trees = tall;
    generator.GenerateTree(3, 67, 4, chunk, 8.0f, 0.0f, false, false);
    EXPECT_EQ(StackAt(3, 67, 4), 3);
    EXPECT_EQ(chunk->maxHeight, 71);
    EXPECT_EQ(chunk->BlockHeights[3][4], 71);
    EXPECT_EQ(chunk->BlockHeights[3][5], 0);
}

// Voxel i of this one-column template belongs to y = 40 + i, so each of the four cells tests one
// rule.
TEST_F(TemplateStampTest, EmptySlotsFillOnlyEmptyCellsAndOtherTypesPlaceNothing) {
    Structure mixed = Box(1, 4, 1, BlockType::Leaves);
    mixed.voxels[0] = nullptr;                 // onto stone: kept
    mixed.voxels[1] = nullptr;                 // into an empty cell: air
    mixed.voxels[2] = Voxel(BlockType::Sand);  // not a template kind
    mixed.voxels[3] = Voxel(BlockType::Fairy); // overwrites the stone above
    chunk->Slot(2, 40, 2) = MakeRef<Block>();
    chunk->Slot(2, 43, 2) = MakeRef<Block>();
    std::vector<Structure> list{mixed};
    generator.Trees = list;
    generator.GenerateTree(2, 40, 2, chunk, 8.0f, 0.0f, false, false);
    // The exact type is compared because the kinds a stamp could have put here are Blocks as well.
    EXPECT_EQ(typeid(*chunk->Slot(2, 40, 2)), typeid(Block));
    EXPECT_TRUE(Is<BlockAir>(chunk->Slot(2, 41, 2)));
    // Still null rather than air: a voxel of another type leaves the cell as it was, unlike an
    // empty slot.
    EXPECT_EQ(chunk->Slot(2, 42, 2), nullptr);
    EXPECT_TRUE(Is<BlockFairyFlower>(chunk->Slot(2, 43, 2)));
    EXPECT_TRUE(chunk->update);
}

// The index is value / range * 2 for three entries, rounded. A tree value of 2 gives 2 / 8 * 2 =
// 0.5, which goes to 0 and height 1; a value of 6 gives 1.5, which goes to 2 and height 3.
// Rounding halves up would break the first case, rounding them down the second.
TEST_F(TemplateStampTest, LaterEntriesForHigherFeatureValuesRoundingHalvesToEven) {
    std::vector<Structure> trees = Stacks(3), pines = Stacks(3);
    generator.Trees = trees;
    generator.PineTrees = pines;
    struct Case {
        bool pine;
        float range, value;
        int height;
    } cases[] = {{false, 8, 0, 1}, {false, 8, 2, 1},  {false, 8, 3, 2}, {false, 8, 4, 2},
                 {false, 8, 6, 3}, {false, 8, 8, 3},  {true, 2, 0, 1},  {true, 2, 0.5f, 1},
                 {true, 2, 1, 2},  {true, 2, 1.5f, 3}};
    for (const Case& c : cases) {
        ClearColumn(5, 5);
        generator.GenerateTree(5, 30, 5, chunk, c.range, c.value, c.pine, false);
        EXPECT_EQ(StackAt(5, 30, 5), c.height) << (c.pine ? "pine " : "tree ") << c.value;
    }
}

// Plants above the water pick Grass by feature value and the last entry two times in 400; in
// the top three cells of the water always Seaweed[0]; deeper the last two Seaweed entries share
// two chances in 200.
TEST_F(TemplateStampTest, PlantsAndSeaweedPickTheirRareEntriesRarely) {
    std::vector<Structure> grass = Stacks(4), seaweed = Stacks(4);
    generator.Grass = grass;
    generator.Seaweed = seaweed;
    constexpr int runs = 8000;
    // Counts how often each height came up over all runs; counts[0] would hold runs that placed no
    // leaves.
    auto histogram = [&](int y, float value) {
        std::vector<int> counts(5, 0);
        for (int run = 0; run < runs; ++run) {
            ClearColumn(5, 5);
            generator.GenerateTree(5, y, 5, chunk, 6.0f, value, false, true);
            ++counts[static_cast<std::size_t>(StackAt(5, y, 5))];
        }
        return counts;
    };
    std::vector<int> land = histogram(25, 3.0f); // index round(3 / 6 * 2) = 1
    // The sum must equal runs, so neither another entry nor an empty result came up even once.
    EXPECT_EQ(land[2] + land[4], runs);
    // Expects 8000 * 2 / 400 = 40 rare picks and accepts 20 either way, as the draws are random.
    EXPECT_NEAR(land[4], runs * 2 / 400, runs * 2 / 400 / 2);
    std::vector<int> halfway = histogram(25, 1.5f); // round(0.5) = 0
    EXPECT_EQ(halfway[1] + halfway[4], runs);
    std::vector<int> shallow = histogram(8, 0.0f);
    EXPECT_EQ(shallow[1], runs);
    std::vector<int> deep = histogram(5, 0.0f);
    // Entry 2 is neither the pick for value 0 nor one of the two rare ones, so it must not appear.
    EXPECT_EQ(deep[2], 0);
    EXPECT_NEAR(deep[3] + deep[4], runs * 2 / 200, runs * 2 / 200 / 2);
    EXPECT_GT(deep[3], 0);
    EXPECT_GT(deep[4], 0);
}
