#include "SaveFixture.h"
#include "blocks/BlockFence.h"
#include "engine/render/MeshFilter.h"
#include "world/BlockAir.h"

namespace {

using FenceRef = BlockFence::FenceRef;
using RuVoxel::Chunk;

// Two chunks away from the preset start area, with a post on each side of their border.
class FenceSaveTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        BlockFence::ClearFences();
    }
    void TearDown() override {
        BlockFence::ClearFences();
        SaveTest::TearDown();
    }
    // Loads the chunk from its file and meshes it, as streaming and the first rebuild do.
    Chunk& Load(int x) {
        Chunk& chunk = AddChunk(x, 0);
        chunk.RebuildMeshesNow();
        return chunk;
    }
    static FenceRef PostAt(Chunk& chunk, int x, int y, int z) {
        return FenceRef(dynamic_cast<BlockFence*>(chunk.Slot(x, y, z).get()));
    }
    static std::size_t TransparentVertices(Chunk& chunk) {
        return chunk.transparentFilter ? chunk.transparentFilter->mesh().vertexCount() : 0;
    }
};

TEST_F(FenceSaveTest, APanelAcrossAChunkBorderFollowsTheRealPostAfterAReload) {
    // Either chunk may come back first: the later one finds the link waiting or resolves it.
    for (bool eastFirst : {false, true}) {
        SCOPED_TRACE(eastFirst ? "east chunk loads first" : "west chunk loads first");
        std::filesystem::remove_all(Folder());
        RunFrames(1);
        AddChunk(100, 0);
        AddChunk(110, 0);
        world->SetBlockFromUser(109, 12, 5, MakeRef<BlockFence>());
        RunFrames(1);
        world->SetBlockFromUser(111, 12, 5, MakeRef<BlockFence>());
        RunFrames(1);
        ASSERT_TRUE(PostAt(*world->GetChunk(110, 0, 0), 1, 12, 5)->targetFence);
        world->DestroyChunk(100, 0, 0);
        world->DestroyChunk(110, 0, 0);
        RunFrames(1);
        ASSERT_TRUE(BlockFence::Fences().empty());

        Chunk* west = eastFirst ? nullptr : &Load(100);
        Chunk& east = Load(110);
        if (eastFirst)
            west = &Load(100);
        FenceRef real = PostAt(*west, 9, 12, 5);
        FenceRef linked = PostAt(east, 1, 12, 5);
        ASSERT_TRUE(real && linked);
        EXPECT_EQ(linked->targetFence, real) << "the panel points at a copy from the file";

        // Digging the real post takes the panel with it at the next frame.
        world->SetBlockFromUser(109, 12, 5, MakeRef<BlockAir>());
        RunFrames(1);
        EXPECT_FALSE(linked->targetFence);
        EXPECT_EQ(TransparentVertices(east), 6u * 4u) << "only the post is left";

        // Saved and loaded again, the post stands alone.
        world->DestroyChunk(100, 0, 0);
        world->DestroyChunk(110, 0, 0);
        RunFrames(1);
        Load(100);
        Chunk& again = Load(110);
        ASSERT_TRUE(PostAt(again, 1, 12, 5));
        EXPECT_FALSE(PostAt(again, 1, 12, 5)->targetFence);
        world->DestroyChunk(100, 0, 0);
        world->DestroyChunk(110, 0, 0);
        RunFrames(1);
    }
}

} // namespace
