#include "WorldFixture.h"
#include "blocks/CubeBlocks.h"
#include "blocks/PlantBlocks.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "world/ChunkTemplates.h"
#include "world/Terrain.h"

#include <optional>

using RuVoxel::Chunk;

// Real rays against meshed chunks: the hit point must land exactly on the face so that the
// hit-to-cell rule finds the cell at and above the surface.
class ChunkRaycastTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        for (int x : {-10, 0})
            for (int z : {-10, 0})
                AddChunk(x, z);
        RunFrames(1);
    }
    // A ground of sand up to the given height over all four chunks.
    void Ground(int top) {
        for (int x = -10; x < 10; ++x)
            for (int z = -10; z < 10; ++z)
                for (int y = 0; y <= top; ++y)
                    Fill(x, y, z, MakeRef<BlockSand>());
        for (auto& [origin, chunk] : world->chunks)
            chunk->RebuildMeshesNow();
        engine::Physics::SyncTransforms();
    }
    static std::optional<engine::RayHit> Down(float x, float z) {
        return engine::Physics::Raycast({x, 30.0f, z}, {0.0f, -1.0f, 0.0f}, 40.0f);
    }
};

TEST_F(ChunkRaycastTest, ARayFromAboveFindsTheSurfaceCellAndTheCellAboveIt) {
    Ground(4);
    const glm::vec2 columns[] = {
        {2.3f, 3.7f}, {-2.3f, 3.7f}, {-7.8f, -0.2f}, {0.4f, -9.6f}, {-0.45f, 0.45f}};
    for (glm::vec2 c : columns) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        auto hit = Down(c.x, c.y);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->point.y, 4.5f);
        EXPECT_EQ(hit->normal, glm::vec3(0.0f, 1.0f, 0.0f));
        WorldPos cell = Terrain::GetBlockPos(glm::vec3(c.x, 0.0f, c.y));
        EXPECT_EQ(Terrain::GetBlockPos(*hit, false), WorldPos(cell.x, 4, cell.z));
        EXPECT_EQ(Terrain::GetBlockPos(*hit, true), WorldPos(cell.x, 5, cell.z));
        Chunk* chunk = hit->gameObject()->GetComponent<Chunk>();
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(chunk, world->GetChunk(cell.x, 4, cell.z));
        EXPECT_EQ(Terrain::GetBlock(*hit, false), world->GetBlock(cell.x, 4, cell.z));
    }
}

TEST_F(ChunkRaycastTest, ASideFaceHitGivesTheCellsOnEitherSide) {
    Ground(2);
    Fill(-3, 3, 1, MakeRef<BlockSnow>());
    world->GetChunk(-3, 3, 1)->RebuildMeshesNow();
    engine::Physics::SyncTransforms();
    auto hit = engine::Physics::Raycast({-8.0f, 3.2f, 1.1f}, {1.0f, 0.0f, 0.0f}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->point.x, -3.5f);
    EXPECT_EQ(Terrain::GetBlockPos(*hit, false), WorldPos(-3, 3, 1));
    EXPECT_EQ(Terrain::GetBlockPos(*hit, true), WorldPos(-4, 3, 1));
}

TEST_F(ChunkRaycastTest, PlantsStopRaysButNotTheWalkingLayers) {
    Ground(2);
    Fill(3, 3, 3, MakeRef<BlockDaisy>());
    Chunk* chunk = world->GetChunk(3, 3, 3);
    chunk->RebuildMeshesNow();
    engine::Physics::SyncTransforms();
    auto hit = engine::Physics::Raycast({3.2f, 3.1f, -2.0f}, {0.0f, 0.0f, 1.0f}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), chunk->transparentNoWalkChunk);
    // The quad runs through the cell's middle: the same cell for both.
    EXPECT_EQ(Terrain::GetBlockPos(*hit, false), WorldPos(3, 3, 3));
    EXPECT_EQ(Terrain::GetBlockPos(*hit, true), WorldPos(3, 3, 3));
    // Reads through a child's hit find no chunk.
    EXPECT_EQ(Terrain::GetBlock(*hit, false), nullptr);
    // Nothing that moves collides with the no-walk layer.
    int noWalk = ChunkTemplates::NoWalkLayer();
    for (int layer = 0; layer < engine::Layers::kCount; ++layer)
        EXPECT_TRUE(engine::Layers::IsCollisionIgnored(noWalk, layer)) << layer;
}
