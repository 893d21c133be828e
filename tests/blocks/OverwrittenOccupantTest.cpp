#include "blocks/BlockDoor.h"
#include "blocks/BlockFire.h"
#include "blocks/BlockRainbow.h"
#include "blocks/BlockTorch.h"
#include "blocks/CubeBlocks.h"
#include "blocks/PlantBlocks.h"
#include "blocks/ShapedWorldFixture.h"
#include "world/BlockAir.h"
#include "world/BlockFactory.h"

#include <functional>

namespace {

using RuVoxel::Chunk;

// A block placed on the side of a post (not on a cell boundary) targets the post's own cell and
// lands on top, where something may already stand. Whatever stood there must go as if dug: its
// models, lights, effects and list entries with it.
TEST_F(ShapedWorldTest, AStackedBlockDestroysWhatStoodInTheCellAboveItsTarget) {
    struct Case {
        const char* occupant;
        std::function<BlockRef()> make;
        // The scene object the occupant showed once meshed.
        std::function<engine::GameObject*(const BlockRef&)> shown;
    };
    const Case cases[] = {
        {"torch", [] { return CreateBlock(BlockType::Torch); },
         [](const BlockRef& b) {
             return dynamic_cast<BlockTorch*>(b.get())->lightObject();
         }},
        {"door", [] { return CreateBlock(BlockType::Door); },
         [](const BlockRef& b) {
             return dynamic_cast<BlockDoor*>(b.get())->holder();
         }},
        {"rainbow", [] { return BlockRef(MakeRef<BlockRainbow>()); },
         [](const BlockRef& b) {
             return dynamic_cast<BlockRainbow*>(b.get())->model();
         }},
        {"fairy flower", [] { return BlockRef(MakeRef<BlockFairyFlower>()); },
         [](const BlockRef& b) {
             return dynamic_cast<BlockFairyFlower*>(b.get())->effect();
         }},
        {"burning fence", [] { return BlockRef(MakeRef<BlockFire>(MakeRef<BlockFence>())); },
         [](const BlockRef& b) {
             return dynamic_cast<BlockFire*>(b.get())->fireObject();
         }},
    };
    Chunk& chunk = AddChunk(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.occupant);
        BlockFence::ClearFences();
        BlockFire::FireList.clear();
        Fill(2, 5, 2, MakeRef<BlockFence>());
        Fill(2, 6, 2, c.make());
        Fill(4, 6, 2, MakeRef<BlockFence>()); // a post on the occupant's level, to link to it
        chunk.RebuildMeshesNow();
        BlockRef occupant = chunk.Slot(2, 6, 2);
        engine::Weak<engine::GameObject> shown = c.shown(occupant);
        ASSERT_TRUE(shown);

        BlockRef stone = MakeRef<BlockSnow>();
        world->SetBlockFromUser(2, 5, 2, stone);
        RunFrames(1);
        EXPECT_EQ(chunk.Slot(2, 6, 2), stone);
        EXPECT_FALSE(shown) << "its model or light stays in the scene";
        EXPECT_TRUE(BlockFire::FireList.empty());
        for (const BlockFence::FenceRef& post : BlockFence::Fences()) {
            EXPECT_NE(post->pos, WorldPos(2, 6, 2)) << "a post of the cell stays listed";
            EXPECT_FALSE(post->targetFence && post->targetFence->pos == WorldPos(2, 6, 2));
        }
        world->SetBlockFromUser(2, 6, 2, MakeRef<BlockAir>());
        world->SetBlockFromUser(4, 6, 2, MakeRef<BlockAir>());
        world->SetBlockFromUser(2, 5, 2, MakeRef<BlockAir>());
        RunFrames(1);
    }
}

} // namespace
