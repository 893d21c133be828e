#include "blocks/BlockFence.h"
#include "blocks/ShapedWorldFixture.h"
#include "world/BlockAir.h"

namespace {

using FenceRef = BlockFence::FenceRef;
using RuVoxel::Chunk;

class FenceTest : public ShapedWorldTest {
protected:
    // Places a post and meshes its chunk at once, as a gameplay write does in the next frame.
    FenceRef Post(int x, int y, int z) {
        FenceRef post = MakeRef<BlockFence>();
        Fill(x, y, z, post);
        world->GetChunk(x, y, z)->RebuildMeshesNow();
        return post;
    }
};

TEST_F(FenceTest, ThePostMeshedLaterLinksToTheEarlierOneWhichDoesNotLinkBack) {
    Chunk& chunk = AddChunk(0, 0);
    FenceRef first = Post(1, 1, 1);
    EXPECT_FALSE(first->targetFence) << "alone in the list";
    FenceRef second = Post(4, 1, 1);
    EXPECT_EQ(second->targetFence, first);
    EXPECT_TRUE(chunk.updateFromUser) << "the target's chunk redraws";
    chunk.RebuildMeshesNow();
    EXPECT_FALSE(first->targetFence) << "the only candidate targets it";
    EXPECT_EQ(second->pos, (WorldPos{4, 1, 1}));
    EXPECT_EQ(BlockFence::Fences().size(), 2u) << "each post joins once";

    // The post, then the panel (two quads, one per side) and the post's west side.
    EXPECT_EQ(MeshOf(chunk, 1, 1, 1).quadCount(), 6u);
    MeshData linked = MeshOf(chunk, 4, 1, 1);
    ASSERT_EQ(linked.quadCount(), 8u);
    EXPECT_EQ(linked.vertices[20], glm::vec3(1.0f, 1.0f - 0.4f, 1.0f));
    EXPECT_EQ(linked.vertices[21], glm::vec3(1.0f, 1.4f, 1.0f));
    EXPECT_EQ(linked.vertices[22], glm::vec3(4.0f - 0.05f, 1.4f, 1.0f - 0.1f));
    EXPECT_EQ(linked.vertices[24], linked.vertices[23]) << "the back side runs the other way";
    auto west = second->FaceUVs(Direction::west), up = second->FaceUVs(Direction::up);
    EXPECT_EQ(linked.uv[20], west[0]);
    EXPECT_EQ(linked.uv[28], up[0]) << "the post's west side shows the post cell";
    EXPECT_EQ(linked.colliderVertices.size(), linked.vertices.size());
}

TEST_F(FenceTest, TheNearestPostOnTheSameLevelWithinFiveWins) {
    AddChunk(0, 0);
    FenceRef far = Post(0, 2, 0);
    FenceRef tooFar = Post(3, 2, 4); // exactly 5 from far
    FenceRef otherLevel = Post(4, 3, 3);
    EXPECT_FALSE(tooFar->targetFence);
    EXPECT_FALSE(otherLevel->targetFence) << "4.2 away but one level up";
    FenceRef probe = Post(4, 2, 2);
    // far: 4.47; tooFar: 2.24; otherLevel: another level.
    EXPECT_EQ(probe->targetFence, tooFar);
}

TEST_F(FenceTest, TheFirstOfEquallyNearPostsWinsAndPanelsCrossChunkBorders) {
    AddChunk(0, 0);
    Chunk& east = AddChunk(10, 0);
    FenceRef a = Post(8, 1, 1);
    FenceRef b = Post(12, 1, 1);
    FenceRef c = Post(10, 1, 1);
    EXPECT_EQ(c->targetFence, a) << "a and b are both 2 away; a joined first";
    // The panel ends at the target's centre in this chunk's coordinates.
    MeshData data = MeshOf(east, 0, 1, 1);
    EXPECT_EQ(data.vertices[20], glm::vec3(-2.0f, 0.6f, 1.0f));
}

TEST_F(FenceTest, ADestroyedTargetIsForgottenAndItsSpotCanBeRebuilt) {
    Chunk& chunk = AddChunk(0, 0);
    FenceRef first = Post(1, 1, 1);
    FenceRef second = Post(3, 1, 1);
    ASSERT_EQ(second->targetFence, first);
    Ref<Block> keep = first;
    first.reset();
    world->SetBlockFromUser(1, 1, 1, MakeRef<BlockAir>());
    keep.reset(); // the post is gone for good now
    EXPECT_FALSE(second->targetFence);
    ASSERT_EQ(BlockFence::Fences().size(), 1u);
    EXPECT_EQ(BlockFence::Fences()[0], second);
    RunFrames(1); // the user write rebuilds the chunk: no panel, nothing freed is read
    EXPECT_EQ(MeshOf(chunk, 3, 1, 1).quadCount(), 6u);

    FenceRef replacement = Post(1, 1, 1);
    EXPECT_EQ(replacement->targetFence, second);
}

TEST_F(FenceTest, AnUnloadedChunksPostsLeaveTheListAndLinksToThemWaitForItsReturn) {
    AddChunk(0, 0);
    Chunk& east = AddChunk(10, 0);
    FenceRef west = Post(9, 1, 1);
    FenceRef linked = Post(11, 1, 1);
    ASSERT_EQ(linked->targetFence, west);
    world->DestroyChunk(0, 0, 0);
    RunFrames(1);
    ASSERT_EQ(BlockFence::Fences().size(), 1u);
    EXPECT_EQ(BlockFence::Fences()[0], linked);
    EXPECT_FALSE(west->targetFence);

    // The link waits and still draws; new posts link only to listed ones.
    ASSERT_TRUE(linked->targetFence);
    east.RebuildMeshesNow();
    EXPECT_EQ(MeshOf(east, 1, 1, 1).quadCount(), 8u);
    FenceRef nearTheGap = Post(10, 1, 0);
    EXPECT_EQ(nearTheGap->targetFence, linked);

    // The chunk comes back with a post where the old one stood: the link takes the live post.
    FenceRef returned;
    world->loadChunk = [&](Chunk& chunk) {
        returned = MakeRef<BlockFence>();
        chunk.Slot(9, 1, 1) = returned;
        chunk.BlockHeights[9][1] = 1;
        return true;
    };
    AddChunk(0, 0);
    EXPECT_EQ(linked->targetFence, returned);
    east.updateFromUser = false;

    // Back again without the post: the link is dropped and its panel redrawn away.
    world->DestroyChunk(0, 0, 0);
    world->loadChunk = nullptr;
    AddChunk(0, 0);
    EXPECT_FALSE(linked->targetFence);
    EXPECT_TRUE(east.updateFromUser);
}

TEST_F(FenceTest, ANewWorldSceneStartsWithNoPostsOfTheLastOne) {
    AddChunk(0, 0);
    FenceRef old = Post(1, 1, 1);
    ASSERT_EQ(BlockFence::Fences().size(), 1u);
    engine::DestroyImmediate(&world->gameObject());
    EXPECT_TRUE(BlockFence::Fences().empty());
    world = &engine::GameObject::Create("World")->AddComponent<World>();
    AddChunk(0, 0);
    FenceRef fresh = Post(3, 1, 1);
    EXPECT_FALSE(fresh->targetFence);
    ASSERT_EQ(BlockFence::Fences().size(), 1u);
    EXPECT_EQ(BlockFence::Fences()[0], fresh);
}

// A stored chain as a damaged or hostile file can hold it: a million posts, each targeting the
// next. Meshed, its first post waits for the unloaded chunk its target lies in; when the world
// scene ends the chain is let go of post after post, never by nesting a call per link.
TEST_F(FenceTest, AMillionPostChainIsHeldAndLetGoWithoutDeepCalls) {
    constexpr int length = 1'000'000;
    Chunk& chunk = AddChunk(0, 0);
    FenceRef head = MakeRef<BlockFence>();
    BlockFence* tail = head.get();
    for (int i = 1; i < length; ++i) {
        FenceRef next = MakeRef<BlockFence>();
        next->pos = {11 + i % 3, 1, 5};
        tail->targetFence = next;
        tail = next.get();
    }
    Fill(9, 1, 5, head);
    head.reset();
    chunk.RebuildMeshesNow();
    const BlockFence* post = dynamic_cast<BlockFence*>(chunk.Slot(9, 1, 5).get());
    ASSERT_TRUE(post && post->targetFence);
    EXPECT_EQ(post->targetFence->pos, WorldPos(12, 1, 5)) << "waiting for its chunk";
    engine::DestroyImmediate(&world->gameObject());
    world = nullptr;
}

TEST_F(FenceTest, FencePostIsAThinWalkableTransparentBlock) {
    BlockFence post;
    EXPECT_FLOAT_EQ(post.halfVoxSizeX, 0.1f);
    EXPECT_TRUE(post.IsTransparent());
    EXPECT_TRUE(post.ShouldCollide());
    EXPECT_FALSE(post.IsSolid(Direction::east));
    EXPECT_TRUE(post.IsFlammable());
    EXPECT_EQ(post.TexturePosition(Direction::north), (Tile{4, 14}));
    EXPECT_EQ(post.TexturePosition(Direction::west), (Tile{2, 14}));
}

} // namespace
