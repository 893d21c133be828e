/*
 * Checks the faces that blocks write into a MeshData, from the bare lists up to blocks among
 * neighbours. The early tests need no world: they append vertices by hand or call a face builder
 * with a null chunk, then compare indices, atlas coordinates and winding. The later ones use the
 * WorldTest fixture, where AddChunk loads a chunk, Fill places blocks and QuadsOf counts the quads
 * that one cell draws. Those counts show which neighbours hide a face and which leave it open.
 */
#include "WorldFixture.h"
#include "blocks/CubeBlocks.h"
#include "world/BlockAir.h"
#include "world/BlockNull.h"

using RuVoxel::Chunk;

TEST(MeshDataTest, QuadTrianglesCoverTheLastFourVerticesInBothLists) {
    MeshData data;
    for (int i = 0; i < 4; ++i)
        data.AddVertex(glm::vec3(static_cast<float>(i)));
    // The indices come from the last four vertices, split along the diagonal from corner 0 to
    // corner 2, so all four corners must be added before this call.
    data.AddQuadTriangles();
    EXPECT_EQ(data.triangles, (std::vector<std::int32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(data.colliderTriangles, data.triangles);
    EXPECT_EQ(data.colliderVertices, data.vertices);

    // A render-only quad, then a colliding one: collider indices follow the collider list.
    data.useRenderDataForCol = false;
    for (int i = 0; i < 4; ++i)
        data.AddVertex(glm::vec3(1.0f));
    data.AddQuadTriangles();
    data.useRenderDataForCol = true;
    for (int i = 0; i < 4; ++i)
        data.AddVertex(glm::vec3(2.0f));
    data.AddQuadTriangles();
    // Render vertex 9 is the second corner of the third quad. That quad starts at 8 in the render
    // list but at 4 in the collider list, which lacks the render-only quad, so the same corner is
    // expected as 5 there.
    data.AddTriangle(9);
    EXPECT_EQ(data.vertices.size(), 12u);
    EXPECT_EQ(data.colliderVertices.size(), 8u);
    EXPECT_EQ(std::vector<std::int32_t>(data.triangles.begin() + 6, data.triangles.end()),
              (std::vector<std::int32_t>{4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11, 9}));
    EXPECT_EQ(
        std::vector<std::int32_t>(data.colliderTriangles.begin() + 6, data.colliderTriangles.end()),
        (std::vector<std::int32_t>{4, 5, 6, 4, 6, 7, 5}));
}

TEST(MeshDataTest, RenderOnlyDataLeavesTheColliderListsEmpty) {
    MeshData data;
    data.useRenderDataForCol = false;
    for (int i = 0; i < 4; ++i)
        data.AddVertex(glm::vec3(0.0f));
    data.AddQuadTriangles();
    EXPECT_TRUE(data.colliderVertices.empty());
    EXPECT_TRUE(data.colliderTriangles.empty());
}

TEST(BlockFaceTest, UVsSpanTheAtlasCellWithRowZeroAtTheTop) {
    class Tile25 : public Block {
    public:
        Tile TexturePosition(Direction) override { return {2, 5}; }
    };
    Tile25 block;
    std::array<glm::vec2, 4> uv = block.FaceUVs(Direction::north);
    // Column 2 spans 2/60 to 3/60. Rows count from the top while v grows upwards, so row 5 of 60
    // starts at 60 - 1 - 5 = 54. The corners run bottom right, top right, top left, bottom left.
    const glm::vec2 expected[] = {{3 / 60.0f, 54 / 60.0f},
                                  {3 / 60.0f, 55 / 60.0f},
                                  {2 / 60.0f, 55 / 60.0f},
                                  {2 / 60.0f, 54 / 60.0f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(uv[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(uv[i].y, expected[i].y) << i;
    }
}

// The packed chunk meshes take a face's texture as its atlas cell and its corners within it; a
// tile from a damaged record, outside the atlas, draws its nearest edge cell.
TEST(BlockFaceTest, FacesKeepTheirAtlasCellAndCornersWithinIt) {
    // The expected row is 59 - y: 5 gives 54 and 2 gives 57. Row 70 would give -11 and is held at
    // 0, as is column -3; column 400 is held at 255, the most a u8 can carry.
    struct Case {
        Tile tile;
        glm::u8vec2 cell;
    } cases[] = {{{2, 5}, {2, 54}},
                 {{0, 59}, {0, 0}},
                 {{59, 0}, {59, 59}},
                 {{-3, 70}, {0, 0}},
                 {{400, 2}, {255, 57}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tile.x << ", " << c.tile.y);
        class OneTile : public Block {
        public:
            explicit OneTile(Tile tile) : tile_(tile) {}
            Tile TexturePosition(Direction) override { return tile_; }
            Tile tile_;
        } block(c.tile);
        MeshData data;
        block.FaceDataNorth(nullptr, 1, 2, 3, &data);
        ASSERT_EQ(data.atlasUv.size(), 4u);
        // The same corner order as FaceUVs, with 1 for the right or top edge of the cell.
        const glm::u8vec2 corners[] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(data.atlasUv[i], glm::u8vec4(c.cell, corners[i])) << i;
    }
}

TEST(BlockFaceTest, CubeFacesWindClockwiseSeenFromOutside) {
    Block block;
    MeshData data;
    using Face = MeshData* (Block::*)(Chunk*, int, int, int, MeshData*);
    const std::pair<Face, glm::vec3> faces[] = {
        {&Block::FaceDataUp, {0, 1, 0}},     {&Block::FaceDataDown, {0, -1, 0}},
        {&Block::FaceDataNorth, {0, 0, 1}},  {&Block::FaceDataEast, {1, 0, 0}},
        {&Block::FaceDataSouth, {0, 0, -1}}, {&Block::FaceDataWest, {-1, 0, 0}},
    };
    for (const auto& [face, outward] : faces) {
        // Start from empty lists, or vertices 0 to 2 would still belong to the first face tried.
        data = MeshData();
        (block.*face)(nullptr, 3, 4, 5, &data);
        ASSERT_EQ(data.vertices.size(), 4u);
        const glm::vec3 a = data.vertices[0], b = data.vertices[1], c = data.vertices[2];
        // In left-handed coordinates a triangle that runs clockwise for the viewer has its
        // cross product pointing at the viewer.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), outward), 0.0f);
        // The face lies half a unit out from the centre, exactly.
        glm::vec3 centre = (data.vertices[0] + data.vertices[2]) * 0.5f;
        // Corners 0 and 2 are opposite, so their average is the middle of the face: (3, 4.5, 5)
        // for the top one. Halves are exact in floats, which allows EXPECT_EQ.
        EXPECT_EQ(centre, glm::vec3(3, 4, 5) + outward * 0.5f);
    }
}

TEST_F(WorldTest, BottomLayerShowsOnlyItsTopAndOnlyWhenOpen) {
    Chunk& chunk = AddChunk(0, 0);
    Fill(5, 0, 5, MakeRef<BlockSand>());
    EXPECT_EQ(QuadsOf(chunk, 5, 0, 5), 1u); // sides open, unloaded neighbours: still one quad
    // A corner cell, with two of its sides facing chunks that are not loaded.
    Fill(0, 0, 0, MakeRef<BlockSand>());
    EXPECT_EQ(QuadsOf(chunk, 0, 0, 0), 1u);
    Fill(5, 1, 5, MakeRef<BlockSand>());
    EXPECT_EQ(QuadsOf(chunk, 5, 0, 5), 0u);
    Fill(5, 1, 5, MakeRef<BlockAir>());
    EXPECT_EQ(QuadsOf(chunk, 5, 0, 5), 1u);
}

TEST_F(WorldTest, SolidNeighboursHideFacesAndNullOrAirDoNot) {
    Chunk& chunk = AddChunk(0, 0);
    const glm::ivec3 sides[] = {{0, 1, 0}, {0, -1, 0}, {0, 0, 1},
                                {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    Fill(5, 5, 5, MakeRef<BlockSand>());
    EXPECT_EQ(QuadsOf(chunk, 5, 5, 5), 6u);
    for (glm::ivec3 s : sides)
        Fill(5 + s.x, 5 + s.y, 5 + s.z, MakeRef<BlockSand>());
    EXPECT_EQ(QuadsOf(chunk, 5, 5, 5), 0u);
    // An empty slot and a BlockNull object are different things: the empty slot leaves the sand's
    // top face open, while BlockNull hides it just as a solid block does.
    Fill(5, 6, 5, nullptr);
    EXPECT_EQ(QuadsOf(chunk, 5, 5, 5), 1u);
    Fill(5, 6, 5, MakeRef<BlockNull>());
    EXPECT_EQ(QuadsOf(chunk, 5, 5, 5), 0u);
    Fill(5, 6, 5, MakeRef<BlockAir>());
    EXPECT_EQ(QuadsOf(chunk, 5, 5, 5), 1u);
    // Air and null blocks draw nothing themselves.
    EXPECT_EQ(QuadsOf(chunk, 5, 6, 5), 0u);
    Fill(5, 6, 5, MakeRef<BlockNull>());
    EXPECT_EQ(QuadsOf(chunk, 5, 6, 5), 0u);
}

TEST_F(WorldTest, BorderFacesAreDrawnTowardsUnloadedChunksAndCulledAgainstLoadedOnes) {
    Chunk& chunk = AddChunk(0, 0);
    Fill(0, 5, 5, MakeRef<BlockSand>());
    // Cover the other five sides, so that the count depends on the west face alone.
    Fill(1, 5, 5, MakeRef<BlockSand>());
    Fill(0, 6, 5, MakeRef<BlockSand>());
    Fill(0, 4, 5, MakeRef<BlockSand>());
    Fill(0, 5, 6, MakeRef<BlockSand>());
    Fill(0, 5, 4, MakeRef<BlockSand>());
    EXPECT_EQ(QuadsOf(chunk, 0, 5, 5), 1u); // the west face, towards the unloaded chunk
    // This chunk holds x from -10 to -1, so its last column touches the block at x = 0.
    AddChunk(-10, 0);
    EXPECT_EQ(QuadsOf(chunk, 0, 5, 5), 1u); // loaded but empty there
    Fill(-1, 5, 5, MakeRef<BlockSand>());
    EXPECT_EQ(QuadsOf(chunk, 0, 5, 5), 0u);
}
