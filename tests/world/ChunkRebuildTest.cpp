/*
 * Checks when a chunk turns its blocks into meshes and colliders, and what ends up in each. Tests
 * place blocks, then either call RebuildMeshesNow for an immediate result or set a flag and run
 * frames: update starts a routine spread over frames, updateFromUser follows a gameplay edit. The
 * results are read as vertex and triangle counts from the chunk's own filter and collider and from
 * its water, transparent and no-walk children. A lone cube counts as 6 faces, so 24 vertices and
 * 12 triangles.
 */
#include "WorldFixture.h"
#include "blocks/BlockWater.h"
#include "blocks/CubeBlocks.h"
#include "blocks/PlantBlocks.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "world/BlockAir.h"

#include <memory>
#include <vector>

using RuVoxel::Chunk;

class ChunkRebuildTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        chunk = &AddChunk(0, 0);
        RunFrames(1); // the chunk takes its mesh holder and collider when it starts
    }
    // A missing filter counts as zero vertices, so tests can ask about a child without checking
    // for it first.
    static std::size_t VerticesOf(engine::MeshFilter* filter) {
        return filter ? filter->mesh().vertexCount() : 0;
    }
    std::size_t SolidVertices() const { return VerticesOf(chunk->filter); }
    std::size_t TransparentVertices() const { return VerticesOf(chunk->transparentFilter); }
    std::size_t NoWalkVertices() const { return VerticesOf(chunk->transparentNoWalkFilter); }
    std::size_t WaterVertices() const { return VerticesOf(chunk->waterFilter); }

    // Not owned by the fixture: DestroyChunk on the world takes the chunk away, so take what is
    // still needed from it before that call.
    Chunk* chunk = nullptr;
};

TEST_F(ChunkRebuildTest, AGameplayEditShowsAfterTheNextFrame) {
    world->SetBlockFromUser(4, 5, 4, MakeRef<BlockSand>());
    // The edit only writes the block and leaves the rebuild to the next frame, so nothing is drawn
    // yet.
    EXPECT_EQ(SolidVertices(), 0u);
    RunFrames(1);
    EXPECT_EQ(SolidVertices(), 24u);
    EXPECT_EQ(chunk->col->triangleCount(), 12);
    EXPECT_FALSE(chunk->updateFromUser);
}

// The packed chunk meshes draw the very faces the blocks made: positions, texture cells and, on
// water, the depth tint.
TEST_F(ChunkRebuildTest, ChunkMeshesArePackedFromTheFacesOfTheirBlocks) {
    // The blocks stand apart and alone of their kind, so no face is hidden or joined with another
    // and the packed vertices can be compared one by one with the blocks' own.
    Fill(4, 5, 4, MakeRef<BlockSand>());
    Fill(6, 5, 4, MakeRef<BlockWater>());
    chunk->RebuildMeshesNow();
    MeshData sand, water;
    chunk->Slot(4, 5, 4)->BlockData(chunk, 4, 5, 4, &sand);
    chunk->Slot(6, 5, 4)->BlockData(chunk, 6, 5, 4, &water);

    const engine::Mesh& solid = chunk->filter->mesh();
    ASSERT_TRUE(solid.packed());
    // Cube corners lie on half units, which packing keeps exactly. The water surface further down
    // need not, so it is allowed half a packing step.
    EXPECT_EQ(solid.packedLists().Positions(), sand.vertices);
    const float cell = Block::tileSizeX;
    for (std::size_t i = 0; i < sand.uv.size(); ++i) {
        // The first two values are the atlas cell and the last two the corner within it, 0 or 1.
        // Their sum times the cell size is the plain coordinate: cell 2 with corner 1 gives 3/60.
        const auto& uv = solid.packedLists().vertices[i].uv;
        EXPECT_NEAR(static_cast<float>(uv[0] + uv[2]) * cell, sand.uv[i].x, 1e-6f);
        EXPECT_NEAR(static_cast<float>(uv[1] + uv[3]) * cell, sand.uv[i].y, 1e-6f);
    }
    EXPECT_TRUE(solid.packedLists().colors.empty());

    const engine::PackedMesh& surface = chunk->waterFilter->mesh().packedLists();
    ASSERT_EQ(surface.vertices.size(), water.vertices.size());
    ASSERT_EQ(surface.colors.size(), water.colors.size());
    for (std::size_t i = 0; i < water.vertices.size(); ++i) {
        EXPECT_NEAR(surface.Positions()[i].y, water.vertices[i].y, 0.5f * surface.positionScale());
        EXPECT_EQ(surface.colors[i], engine::PackColor(water.colors[i]));
    }
}

TEST_F(ChunkRebuildTest, TheSpreadOutRebuildWaitsAfterEveryHundredBlocksAndOnceAtItsEnd) {
    // 250 separate blocks, each showing six faces.
    int placed = 0;
    // Steps of 2 keep the blocks from touching. Heights start at 1 because a block in layer 0
    // shows only its top, which would break the count of 24 vertices each. A column holds 35
    // blocks, so the 250 fill seven columns and 5 cells of an eighth.
    for (int x = 0; x < 10 && placed < 250; x += 2)
        for (int z = 0; z < 10 && placed < 250; z += 2)
            for (int y = 1; y < 70 && placed < 250; y += 2, ++placed)
                Fill(x, y, z, MakeRef<BlockSand>());
    ASSERT_EQ(placed, 250);
    chunk->update = true;
    RunFrames(1); // starts: 100 blocks, wait at the end of this frame; 200, wait
    // 200 blocks are gathered by now, but the mesh is replaced only once all are done, so a
    // half-built chunk is never shown.
    EXPECT_EQ(SolidVertices(), 0u);
    RunFrames(1); // 250, meshes applied, last wait
    EXPECT_EQ(SolidVertices(), 250u * 24u);
    EXPECT_EQ(engine_.scheduler().runningCount(), 1u);
    RunFrames(1);
    EXPECT_EQ(engine_.scheduler().runningCount(), 0u);
}

TEST_F(ChunkRebuildTest, ARoutineOnTheSameFrameAsAUserFlagRunsFirst) {
    Fill(1, 1, 1, MakeRef<BlockSand>());
    chunk->updateFromUser = true;
    RunFrames(1);
    // The routine takes this frame and the user flag stays set, so the edit's rebuild is put off
    // by one frame and not lost.
    EXPECT_FALSE(chunk->update);
    EXPECT_TRUE(chunk->updateFromUser);
    RunFrames(1);
    EXPECT_FALSE(chunk->updateFromUser);
}

TEST_F(ChunkRebuildTest, ColumnHeightsBoundMeshing) {
    // Written straight into the slot, so the column height is not raised along with it.
    chunk->Slot(2, 30, 2) = MakeRef<BlockSand>(); // above its column height of 0
    chunk->RebuildMeshesNow();
    EXPECT_EQ(SolidVertices(), 0u);
    chunk->BlockHeights[2][2] = 500; // may exceed the chunk; meshing stops at 69
    chunk->Slot(2, 69, 2) = MakeRef<BlockSand>();
    chunk->maxHeight = 400;
    chunk->RebuildMeshesNow();
    // Both blocks now lie within the column height, 24 vertices each; the one in the top layer
    // still shows its upper face.
    EXPECT_EQ(SolidVertices(), 48u);
    EXPECT_EQ(chunk->maxHeight, 69);
}

TEST_F(ChunkRebuildTest, TheTransparentChildIsEmptiedOnceWhenItsLastBlockGoes) {
    for (bool spreadOut : {false, true}) {
        SCOPED_TRACE(spreadOut ? "spread out" : "immediate");
        auto rebuild = [&] {
            if (spreadOut) {
                chunk->update = true;
                // Enough frames for the routine to start, apply its meshes and get past its last
                // wait.
                RunFrames(3);
            } else {
                chunk->RebuildMeshesNow();
            }
        };
        Fill(3, 3, 3, MakeRef<BlockGlass>());
        Fill(6, 3, 6, MakeRef<BlockDaisy>());
        rebuild();
        EXPECT_EQ(TransparentVertices(), 24u);
        EXPECT_EQ(NoWalkVertices(), 16u);
        EXPECT_TRUE(chunk->hadTransparency);
        EXPECT_TRUE(chunk->hadNoWalkTransparency);

        Fill(3, 3, 3, nullptr);
        Fill(6, 3, 6, nullptr);
        rebuild();
        EXPECT_EQ(TransparentVertices(), 0u);
        EXPECT_EQ(NoWalkVertices(), 0u);
        // The flags recall that the previous rebuild had such blocks. That is what earns the child
        // one more write, to empty it; once they are cleared, later rebuilds can skip it.
        EXPECT_FALSE(chunk->hadTransparency);
        EXPECT_FALSE(chunk->hadNoWalkTransparency);

        // Later rebuilds without such blocks leave the children's meshes alone.
        auto transparentVersion = chunk->transparentFilter->mesh().version();
        auto noWalkVersion = chunk->transparentNoWalkFilter->mesh().version();
        rebuild();
        EXPECT_EQ(chunk->transparentFilter->mesh().version(), transparentVersion);
        EXPECT_EQ(chunk->transparentNoWalkFilter->mesh().version(), noWalkVersion);
    }
}

TEST_F(ChunkRebuildTest, RemovingTheLastWaterBlockLeavesTheWaterMeshAsItWas) {
    Fill(4, 9, 4, MakeRef<BlockWater>());
    chunk->RebuildMeshesNow();
    // Water draws only its surface here, one quad, though its sides are open too.
    EXPECT_EQ(WaterVertices(), 4u);
    Fill(4, 9, 4, MakeRef<BlockAir>());
    chunk->RebuildMeshesNow();
    EXPECT_EQ(WaterVertices(), 4u);
}

TEST_F(ChunkRebuildTest, GlassCollidesThroughTheChunkColliderAndPlantsThroughTheirOwn) {
    Fill(3, 3, 3, MakeRef<BlockGlass>());
    Fill(6, 3, 6, MakeRef<BlockDaisy>());
    Fill(8, 3, 8, MakeRef<BlockWater>());
    chunk->RebuildMeshesNow();
    // Only the glass cube is counted. The daisy's 4 quads make the 8 triangles of the no-walk
    // collider, and the water adds to neither.
    EXPECT_EQ(chunk->col->triangleCount(), 12);
    EXPECT_EQ(chunk->transparentNoWalkCollider->triangleCount(), 8);
    EXPECT_EQ(chunk->transparentNoWalkChunk->layer(), engine::Layers::NameToLayer("NoWalk"));
    // Children sit at the chunk's origin.
    EXPECT_EQ(chunk->waterChunk->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(chunk->waterChunk->transform().parent(), &chunk->transform());
}

TEST_F(ChunkRebuildTest, UnmodifiedMarkingClearsEveryChangedFlag) {
    Fill(1, 1, 1, MakeRef<BlockSand>());
    // The last cell of the chunk, so a loop that stops a layer or a column short is caught.
    Fill(9, 69, 9, MakeRef<BlockSand>());
    chunk->SetBlocksUnmodified();
    EXPECT_FALSE(chunk->Slot(1, 1, 1)->changed);
    EXPECT_FALSE(chunk->Slot(9, 69, 9)->changed);
}

TEST_F(ChunkRebuildTest, ARebuildStartedBeforeADigNeverBringsTheDugBlockBack) {
    // 250 separate blocks: the spread-out rebuild meshes 200 in its first frame, the rest and
    // its result in the next one, after the dig's own rebuild.
    int placed = 0;
    for (int x = 0; x < 10 && placed < 250; x += 2)
        for (int z = 0; z < 10 && placed < 250; z += 2)
            for (int y = 1; y < 70 && placed < 250; y += 2, ++placed)
                Fill(x, y, z, MakeRef<BlockSand>());
    chunk->update = true;
    RunFrames(1);
    // This was the first block placed, so its faces are already in the lists the routine holds.
    // Applied after the dig's rebuild, those lists would bring the count back to 250 blocks.
    world->SetBlockFromUser(0, 1, 0, MakeRef<BlockAir>()); // meshed by the routine already
    RunFrames(2);
    EXPECT_EQ(SolidVertices(), 249u * 24u);
    EXPECT_EQ(chunk->col->triangleCount(), 249 * 12);
    EXPECT_EQ(engine_.scheduler().runningCount(), 0u);
}

TEST_F(ChunkRebuildTest, AnUnloadedChunkReleasesTheMeshesOfItsChildren) {
    Fill(1, 10, 1, MakeRef<BlockWater>());
    Fill(2, 5, 2, MakeRef<BlockGlass>());
    Fill(3, 5, 3, MakeRef<BlockDaisy>());
    chunk->RebuildMeshesNow();
    // Weak pointers do not keep the meshes alive, so they expire as soon as the last owner lets
    // go.
    std::vector<std::weak_ptr<engine::Mesh>> meshes;
    for (engine::MeshFilter* filter :
         {chunk->waterFilter, chunk->transparentFilter, chunk->transparentNoWalkFilter}) {
        // An empty weak pointer also reports expired, so without a real mesh here the later check
        // would pass for nothing.
        ASSERT_TRUE(filter && filter->sharedMesh());
        meshes.push_back(filter->sharedMesh());
    }
    // Taken from the chunk beforehand because it is read again after DestroyChunk; that read comes
    // before the next frame runs.
    engine::MeshCollider* noWalk = chunk->transparentNoWalkCollider;
    ASSERT_GT(noWalk->triangleCount(), 0);
    world->DestroyChunk(0, 0, 0);
    // Let go at once, not whenever the chunk object itself is torn down.
    for (const auto& mesh : meshes)
        EXPECT_TRUE(mesh.expired());
    EXPECT_EQ(noWalk->triangleCount(), 0);
    RunFrames(1);
}
