#include "blocks/BlockPoop.h"
#include "blocks/BlockRainbow.h"
#include "blocks/BlockWater.h"
#include "blocks/CubeBlocks.h"
#include "world/BlockAir.h"
#include "world/WorldFixture.h"

using RuVoxel::Chunk;

using ActiveBlocksTest = WorldTest;

TEST_F(ActiveBlocksTest, WaterShowsOnlyALoweredSurfaceWithoutCollision) {
    Chunk& chunk = AddChunk(0, 0);
    Fill(3, 9, 3, MakeRef<BlockWater>());
    Fill(3, 10, 3, MakeRef<BlockWater>());
    Fill(4, 9, 3, MakeRef<BlockSand>());

    MeshData data;
    chunk.Slot(3, 10, 3)->BlockData(&chunk, 3, 10, 3, &data);
    ASSERT_EQ(data.vertices.size(), 4u);
    for (const glm::vec3& v : data.vertices)
        EXPECT_FLOAT_EQ(v.y, 10.3f);
    EXPECT_TRUE(data.colliderVertices.empty());
    EXPECT_FALSE(data.useRenderDataForCol);
    std::array<glm::vec2, 4> cell = BlockWater().FaceUVs(Direction::up);
    EXPECT_EQ(data.uv, std::vector<glm::vec2>(cell.begin(), cell.end()));

    // Water under water still shows its surface; under stone it shows nothing.
    EXPECT_EQ(QuadsOf(chunk, 3, 9, 3), 1u);
    Fill(3, 11, 3, MakeRef<BlockSnow>());
    EXPECT_EQ(QuadsOf(chunk, 3, 10, 3), 0u);
    // Water hides nothing of its neighbours.
    EXPECT_EQ(QuadsOf(chunk, 4, 9, 3), 6u);
}

// A sea floor sloping away from a beach at x = 0: column x holds min(x, 6) cells of water under
// a surface at y = 10; beyond x = 9 lies the chunk's edge, its neighbour chunk not built.
TEST_F(ActiveBlocksTest, WaterIsClearAtTheShoreAndDeepBlueOverDeepWater) {
    Chunk& chunk = AddChunk(0, 0);
    for (int z = 0; z <= 9; ++z) {
        Fill(0, 10, z, MakeRef<BlockSand>());
        for (int x = 1; x <= 9; ++x) {
            const int depth = std::min(x, 6);
            for (int y = 10 - depth + 1; y <= 10; ++y)
                Fill(x, y, z, MakeRef<BlockWater>());
            Fill(x, 10 - depth, z, MakeRef<BlockSand>());
        }
    }
    auto tint = [&](int x, std::size_t corner) {
        MeshData data = MeshOf(chunk, x, 10, 5);
        EXPECT_EQ(data.colors.size(), data.vertices.size());
        return data.colors.at(corner);
    };
    // Corner 0 is on the -x side, towards the beach; corner 1 on the +x side.
    const glm::vec4 shore = tint(1, 0), shallow = tint(1, 1), deep = tint(6, 1);
    EXPECT_LT(shore.a, shallow.a) << "the corner on the beach is the clearest";
    EXPECT_LT(shallow.a, deep.a);
    EXPECT_GT(deep.a, 0.85f);
    EXPECT_LT(shore.a, 0.6f);
    EXPECT_GT(deep.b, deep.g * 2.0f) << "deep water is deep blue";
    EXPECT_LT(shallow.b, shallow.g * 2.0f) << "shallow water is turquoise";
    // The far edge borders an unbuilt chunk, which is no shore: no clear rim there.
    EXPECT_FLOAT_EQ(tint(9, 1).a, tint(9, 0).a);

    // Blocks before the water carry no tint; the colours still line up with the vertices.
    MeshData mixed;
    chunk.GetBlock(1, 9, 0)->BlockData(&chunk, 1, 9, 0, &mixed);
    chunk.GetBlock(1, 10, 0)->BlockData(&chunk, 1, 10, 0, &mixed);
    ASSERT_EQ(mixed.colors.size(), mixed.vertices.size());
    EXPECT_EQ(mixed.colors.front(), glm::vec4(1.0f));
}

TEST_F(ActiveBlocksTest, ADroppingCarriesItsModelAndIsCulledLikeACubeEvenAtTheBottom) {
    Chunk& chunk = AddChunk(0, 0);
    auto poop = MakeRef<BlockPoop>();
    EXPECT_TRUE(poop->IsTransparent());
    EXPECT_FALSE(poop->ShouldCollide());
    EXPECT_FALSE(poop->IsSolid(Direction::down));
    EXPECT_EQ(poop->TexturePosition(Direction::west), (Tile{47, 19}));
    Fill(2, 0, 2, poop);
    EXPECT_EQ(QuadsOf(chunk, 2, 0, 2), 6u); // no bottom-layer rule for it
    ASSERT_TRUE(poop->model());
    EXPECT_EQ(poop->model()->name(), "POOP");
    EXPECT_EQ(poop->model()->transform().localPosition(), glm::vec3(2, 0, 2));
    EXPECT_EQ(poop->model()->transform().childCount(), 1);
    QuadsOf(chunk, 2, 0, 2);
    EXPECT_EQ(chunk.gameObject().children().size(), 1u) << "one model however often meshed";

    engine::Weak<engine::GameObject> model = poop->model();
    world->SetBlockFromUser(2, 0, 2, MakeRef<BlockAir>());
    RunFrames(1);
    EXPECT_FALSE(model);
}

TEST_F(ActiveBlocksTest, ADroppingWrittenOntoABlockLandsOnTop) {
    Chunk& chunk = AddChunk(0, 0);
    Fill(6, 4, 6, MakeRef<BlockGrass>());
    auto poop = MakeRef<BlockPoop>();
    world->SetBlockFromUser(6, 4, 6, poop);
    EXPECT_EQ(chunk.Slot(6, 5, 6), BlockRef(poop));
}

TEST_F(ActiveBlocksTest, ARainbowShowsItsModelOnlyWhileTheCellAboveIsOpen) {
    Chunk& chunk = AddChunk(0, 0);
    auto covered = MakeRef<BlockRainbow>();
    EXPECT_EQ(covered->yRot, -90);
    Fill(3, 3, 3, covered);
    Fill(3, 4, 3, MakeRef<BlockSnow>());
    QuadsOf(chunk, 3, 3, 3);
    EXPECT_EQ(covered->model(), nullptr);

    auto open = MakeRef<BlockRainbow>();
    Fill(6, 3, 6, open);
    EXPECT_EQ(QuadsOf(chunk, 6, 3, 6), 6u);
    ASSERT_TRUE(open->model());
    EXPECT_EQ(open->model()->name(), "RAINBOW");
    ASSERT_EQ(open->model()->transform().childCount(), 1);
    glm::vec3 euler = open->model()->transform().GetChild(0)->localEulerAngles();
    EXPECT_NEAR(euler.y, 270.0f, 1e-3f); // -90 about y
}
