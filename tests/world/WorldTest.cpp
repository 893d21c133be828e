/*
 * Exercises the world's map of chunks and the block access that goes through it. A position is
 * rounded down to a chunk origin, the chunk is looked up, and the access continues in local
 * coordinates; positions with no chunk read as air and lose their writes. The tests also cover the
 * flags that writes raise on chunks, layer storage, the generate, load and save hooks, and the
 * links between world and chunks when either is destroyed.
 */
#include "WorldFixture.h"
#include "blocks/CubeBlocks.h"
#include "world/BlockAir.h"
#include "world/WorldLimits.h"

#include <algorithm>
#include <climits>
#include <vector>

using RuVoxel::Chunk;

// Chunks are 10 wide and their origins are multiples of 10. Rounding down sends -1 to -10 and -11
// to -20; rounding towards zero would wrongly place -1 in the chunk at 0. Heights outside 0 to 69
// find nothing, even over a loaded chunk.
TEST_F(WorldTest, ChunkLookupRoundsDownAlsoBelowZero) {
    Chunk& origin = AddChunk(0, 0);
    Chunk& west = AddChunk(-10, 0);
    Chunk& south = AddChunk(0, -10);
    EXPECT_EQ(world->GetChunk(-1, 0, 0), &west);
    EXPECT_EQ(world->GetChunk(-10, 5, 0), &west);
    EXPECT_EQ(world->GetChunk(-11, 5, 0), nullptr);
    EXPECT_EQ(world->GetChunk(9, 69, 9), &origin);
    EXPECT_EQ(world->GetChunk(0, 70, 0), nullptr);
    EXPECT_EQ(world->GetChunk(0, -1, 0), nullptr);
    EXPECT_EQ(world->GetChunk(3, 4, -1), &south);
    EXPECT_EQ(west.worldPos, WorldPos(-10, 0, 0));
    EXPECT_EQ(west.world, world);
    EXPECT_EQ(west.gameObject().transform().position(), glm::vec3(-10.0f, 0.0f, 0.0f));
}

TEST_F(WorldTest, UnloadedPositionsReadAsFreshAirAndDropWrites) {
    AddChunk(0, 0);
    BlockRef first = world->GetBlock(-1, 5, 0);
    BlockRef second = world->GetBlock(-1, 5, 0);
    ASSERT_TRUE(dynamic_cast<BlockAir*>(first.get()));
    EXPECT_NE(first, second); // each read hands out its own air block
    world->SetBlock(-1, 5, 0, MakeRef<BlockSand>());
    world->SetBlockFromUser(-1, 5, 0, MakeRef<BlockSand>());
    EXPECT_TRUE(dynamic_cast<BlockAir*>(world->GetBlock(-1, 5, 0).get()));
    // An empty slot of a loaded chunk reads as null, not air.
    EXPECT_EQ(world->GetBlock(1, 5, 1), nullptr);
}

// Land fills the bottom of a chunk: the slots above the highest write take no memory, reads
// of them store nothing, and every stored slot survives a later, higher write.
TEST_F(WorldTest, SlotsAreStoredOnlyUpToTheHighestWrittenLayer) {
    Chunk& chunk = AddChunk(0, 0);
    EXPECT_EQ(chunk.GetBlock(3, 69, 3), nullptr);
    EXPECT_EQ(chunk.blocks.StoredLayers(), 0u) << "a read stores nothing";
    chunk.SetBlock(3, 40, 3, MakeRef<BlockSand>());
    // Layers are stored from the bottom without gaps, so a block at y = 40 needs layers 0 to 40,
    // which makes 41.
    EXPECT_EQ(chunk.blocks.StoredLayers(), 41u);
    chunk.Slot(3, 40, 3).reset();
    // Pack drops the empty layers above the highest block; with no block left, that is all of
    // them.
    chunk.blocks.Pack();
    EXPECT_EQ(chunk.blocks.StoredLayers(), 0u);
    EXPECT_EQ(chunk.blocks.Bytes(), 0u);

    chunk.SetBlock(3, 5, 4, MakeRef<BlockSand>());
    // Layer 5 needs at least 6 layers. The upper bound leaves room for some spare growth, whereas
    // after the Pack at the end the count must be exactly 6.
    EXPECT_GE(chunk.blocks.StoredLayers(), 6u);
    EXPECT_LT(chunk.blocks.StoredLayers(), 12u);
    world->SetBlockFromUser(9, 69, 9, MakeRef<BlockGlass>());
    EXPECT_EQ(chunk.blocks.StoredLayers(), 70u);
    EXPECT_TRUE(dynamic_cast<BlockSand*>(chunk.Peek(3, 5, 4).get()));
    EXPECT_TRUE(dynamic_cast<BlockGlass*>(chunk.Peek(9, 69, 9).get()));
    // Just the sand and the glass may be found: growing to 70 layers has to leave the new slots
    // null.
    EXPECT_EQ(std::count_if(chunk.blocks.begin(), chunk.blocks.end(),
                            [](const BlockRef& block) { return block != nullptr; }),
              2);

    chunk.Slot(9, 69, 9).reset();
    chunk.blocks.Pack();
    EXPECT_EQ(chunk.blocks.StoredLayers(), 6u);
    EXPECT_TRUE(dynamic_cast<BlockSand*>(chunk.Peek(3, 5, 4).get()));
}

TEST_F(WorldTest, ChunkReadsOutsideItsRangeGoThroughTheWorld) {
    Chunk& chunk = AddChunk(0, 0);
    // The same read gives air before the neighbour is loaded and the neighbour's own block
    // afterwards.
    EXPECT_TRUE(dynamic_cast<BlockAir*>(chunk.GetBlock(-1, 5, 0).get()));
    AddChunk(-10, 0);
    BlockRef sand = MakeRef<BlockSand>();
    world->SetBlock(-1, 5, 0, sand);
    EXPECT_EQ(chunk.GetBlock(-1, 5, 0), sand);
    // A chunk-local write out of range lands in the neighbour.
    BlockRef glass = MakeRef<BlockGlass>();
    chunk.SetBlock(-2, 6, 3, glass);
    EXPECT_EQ(world->GetBlock(-2, 6, 3), glass);
}

// Border writes mark the neighbour chunk that shares the face, with the write's flag.
TEST_F(WorldTest, BorderWritesMarkTheNeighbourSharingTheFace) {
    struct Case {
        int x, z;
        // These lists must follow the order of the origins array below, because the flagged chunks
        // are collected in that order and compared as vectors.
        std::vector<WorldPos> marked;
    };
    const std::vector<Case> cases = {
        {5, 5, {{0, 0, 0}}},
        {0, 5, {{0, 0, 0}, {-10, 0, 0}}},
        {9, 5, {{0, 0, 0}, {10, 0, 0}}},
        {5, 0, {{0, 0, 0}, {0, 0, -10}}},
        {5, 9, {{0, 0, 0}, {0, 0, 10}}},
        {0, 9, {{0, 0, 0}, {-10, 0, 0}, {0, 0, 10}}},
    };
    const WorldPos origins[] = {{0, 0, 0}, {-10, 0, 0}, {10, 0, 0}, {0, 0, -10}, {0, 0, 10}};
    for (const WorldPos& origin : origins)
        AddChunk(origin.x, origin.z);
    // Collects the chunks whose chosen flag is up, checks that the other flag stayed down, and
    // clears both so that the next write starts from a clean state.
    auto marked = [&](bool user) {
        std::vector<WorldPos> found;
        for (const WorldPos& origin : origins) {
            Chunk& chunk = *world->chunks.at(origin);
            bool flag = user ? chunk.updateFromUser : chunk.update;
            bool other = user ? chunk.update : chunk.updateFromUser;
            EXPECT_FALSE(other) << "the other flag is never raised";
            if (flag)
                found.push_back(origin);
            chunk.update = chunk.updateFromUser = false;
        }
        return found;
    };
    for (const Case& c : cases) {
        world->SetBlock(c.x, 3, c.z, MakeRef<BlockSand>());
        EXPECT_EQ(marked(false), c.marked) << "plain write at " << c.x << ", " << c.z;
        // Written at y = 4, a cell that is still empty, so the gameplay write does not stack on
        // the sand just placed at y = 3.
        world->SetBlockFromUser(c.x, 4, c.z, MakeRef<BlockSand>());
        EXPECT_EQ(marked(true), c.marked) << "gameplay write at " << c.x << ", " << c.z;
    }
    // The top and bottom layers look for chunks above and below, which never exist.
    world->SetBlock(5, 0, 5, MakeRef<BlockSand>());
    world->SetBlock(5, 69, 5, MakeRef<BlockSand>());
    EXPECT_EQ(marked(false), std::vector<WorldPos>{WorldPos(0, 0, 0)});
}

TEST_F(WorldTest, PlainWriteWithOnlyIfEmptyKeepsTheOccupantButStillMarks) {
    Chunk& chunk = AddChunk(0, 0);
    BlockRef sand = MakeRef<BlockSand>();
    world->SetBlock(2, 3, 4, sand, true);
    // Cleared after the first write so that the flag seen below can come only from the refused
    // one.
    chunk.update = false;
    world->SetBlock(2, 3, 4, MakeRef<BlockGrass>(), true);
    EXPECT_EQ(chunk.Slot(2, 3, 4), sand);
    EXPECT_TRUE(chunk.update);
    world->SetBlock(2, 3, 4, MakeRef<BlockGrass>());
    EXPECT_TRUE(dynamic_cast<BlockGrass*>(chunk.Slot(2, 3, 4).get()));
    // Plain writes leave the heights alone.
    EXPECT_EQ(chunk.BlockHeights[2][4], 0);
    EXPECT_EQ(chunk.maxHeight, 0);
}

TEST_F(WorldTest, GameplayWriteRaisesHeightsButNeverLowersThem) {
    Chunk& chunk = AddChunk(-10, -10);
    world->SetBlockFromUser(-3, 12, -8, MakeRef<BlockSand>());
    // Heights are indexed by local x and z: -3 + 10 = 7 and -8 + 10 = 2.
    EXPECT_EQ(chunk.BlockHeights[7][2], 12);
    EXPECT_EQ(chunk.maxHeight, 12);
    // This block lands below the column's top, so both maxima must keep 12.
    world->SetBlockFromUser(-3, 4, -8, MakeRef<BlockSand>());
    EXPECT_EQ(chunk.BlockHeights[7][2], 12);
    EXPECT_EQ(chunk.maxHeight, 12);
}

TEST_F(WorldTest, CreationGeneratesMarksUnchangedThenOverlaysSavedBlocks) {
    std::vector<std::string> steps;
    // The hooks have to be in place before AddChunk, since creating the chunk is what runs them.
    world->generateChunk = [&](World&, Chunk& chunk) {
        steps.push_back("generate");
        chunk.SetBlock(1, 1, 1, MakeRef<BlockSand>());
        return &chunk;
    };
    world->loadChunk = [&](Chunk& chunk) {
        steps.push_back("load");
        // Checked inside the hook because the generated blocks are marked unchanged between the
        // two steps, and this is the moment that shows it.
        EXPECT_FALSE(chunk.Slot(1, 1, 1)->changed) << "generated blocks are unchanged by now";
        chunk.Slot(2, 40, 2) = MakeRef<BlockGrass>();
        return true;
    };
    Chunk& chunk = AddChunk(10, 0);
    EXPECT_EQ(steps, (std::vector<std::string>{"generate", "load"}));
    // Loaded blocks arrive after that marking and so keep changed set, which tells them apart from
    // generated ones.
    EXPECT_TRUE(chunk.Slot(2, 40, 2)->changed);
    EXPECT_TRUE(chunk.update);
}

TEST_F(WorldTest, CreatingAnOriginTwiceKeepsTheFirstChunk) {
    Chunk& first = AddChunk(0, 0);
    world->CreateChunk(0, 0, 0);
    EXPECT_EQ(world->chunks.size(), 1u);
    // Comparing addresses shows that the second call did not swap in a new chunk for the same
    // origin.
    EXPECT_EQ(world->GetChunk(0, 0, 0), &first);
}

TEST_F(WorldTest, DestroyChunkSavesThenRemovesTheChunkWithItsChildren) {
    std::vector<WorldPos> saved;
    world->saveChunk = [&](Chunk& chunk) {
        saved.push_back(chunk.worldPos);
        return true;
    };
    Chunk& chunk = AddChunk(0, 0);
    AddChunk(10, 0);
    engine::Weak<engine::GameObject> child =
        engine::GameObject::Create("spawned", &chunk.gameObject());
    engine::Weak<Chunk> weakChunk = &chunk;

    // Cell (5, 0, 0) lies within the first chunk, but DestroyChunk takes exact origins and does
    // not round down as GetChunk does.
    world->DestroyChunk(5, 0, 0); // not an origin: nothing happens
    EXPECT_EQ(world->chunks.size(), 2u);
    world->DestroyChunk(0, 0, 0);
    EXPECT_EQ(saved, std::vector<WorldPos>{WorldPos(0, 0, 0)});
    EXPECT_EQ(world->GetChunk(0, 0, 0), nullptr);
    // The chunk leaves the map at once, while its object and children are checked only after a
    // frame has run.
    RunFrames(1);
    EXPECT_FALSE(weakChunk);
    EXPECT_FALSE(child);

    world->SaveAll();
    // SaveAll adds only the chunk that is still loaded; the destroyed one is not saved a second
    // time.
    EXPECT_EQ(saved, (std::vector<WorldPos>{{0, 0, 0}, {10, 0, 0}}));
}

TEST_F(WorldTest, ChunksAndTheWorldForgetEachOtherWhicheverGoesFirst) {
    Chunk& doomed = AddChunk(0, 0);
    Chunk& survivor = AddChunk(10, 0);
    // The object is destroyed directly, without DestroyChunk, and the world's map must still lose
    // its entry.
    engine::DestroyImmediate(&doomed.gameObject());
    EXPECT_EQ(world->GetChunk(0, 0, 0), nullptr);
    EXPECT_EQ(world->chunks.size(), 1u);

    engine::DestroyImmediate(&world->gameObject());
    // In the opposite order the chunk outlives the world, so its pointer has to become null rather
    // than dangle.
    EXPECT_EQ(survivor.world, nullptr);
    // Reads across its border now find nothing loaded.
    EXPECT_TRUE(dynamic_cast<BlockAir*>(survivor.GetBlock(-1, 3, 3).get()));
    // Local writes and meshing must still work with no world behind the chunk.
    survivor.SetBlockFromUser(3, 3, 3, MakeRef<BlockSand>());
    survivor.RebuildMeshesNow();
}

// Coordinates at the ends of a 32-bit integer (from damage or runaway arithmetic) never reach
// index arithmetic: nothing is made or found there, reads give air and writes are dropped.
TEST_F(WorldTest, PositionsNearTheEndsOfAnIntAreOutsideTheWorld) {
    // Rounds the reach down to a multiple of 10 and steps back one chunk, so that the whole chunk
    // fits inside. A reach of 1234, for example, would give 1220, whose last cell is 1229.
    const int last = WorldLimits::reach / 10 * 10 - 10;
    Chunk& edge = AddChunk(last, 0);
    EXPECT_EQ(world->GetChunk(last + 9, 3, 9), &edge);
    // These values sit where chunk arithmetic would overflow: rounding INT_MIN down to a multiple
    // of 10 gives -2147483650, which an int cannot hold. The last value lies just past the
    // permitted reach.
    for (int far : {INT_MIN, INT_MIN + 5, INT_MAX - 5, INT_MAX, WorldLimits::reach + 10}) {
        SCOPED_TRACE(far);
        world->CreateChunk(far, 0, 0);
        world->CreateChunk(0, 0, far);
        EXPECT_EQ(world->GetChunk(far, 3, far), nullptr);
        EXPECT_TRUE(dynamic_cast<BlockAir*>(world->GetBlock(far, 3, far).get()));
        world->SetBlock(far, 3, far, MakeRef<BlockSand>());
        world->SetBlockFromUser(far, 3, 0, MakeRef<BlockSand>());
    }
    // Only the edge chunk may exist, so none of the creations in the loop took effect.
    EXPECT_EQ(world->chunks.size(), 1u);
    // INT_MIN comes back unrounded, while -1 in the same call is still rounded down to -10.
    EXPECT_EQ(World::ChunkOrigin(INT_MIN, 0, -1), WorldPos(INT_MIN, 0, -10));
}
