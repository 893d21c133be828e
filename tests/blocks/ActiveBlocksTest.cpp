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
