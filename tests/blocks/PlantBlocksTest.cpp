/*
 * Checks plant blocks at three levels: the answers they give about themselves, the quads they add
 * to a mesh, and the scene object that some of them hold. The first test needs no world. The other
 * two put plants into a chunk with Fill, then ask one block for its mesh data or rebuild the
 * chunk's meshes. Order matters for the effects: one appears when the chunk is meshed while the
 * cell above the plant is open, and it goes when the plant's own cell is overwritten.
 */
#include "blocks/PlantBlocks.h"

#include "blocks/CubeBlocks.h"
#include "world/BlockAir.h"
#include "world/WorldFixture.h"

#include <functional>
#include <string>

using RuVoxel::Chunk;

using PlantMeshTest = WorldTest;

TEST(PlantBlocksTest, PlantsAreWalkThroughGrassAndBurnAsTheirTableSays) {
    struct Kind {
        std::string name;
        BlockRef block;
        Tile side, top;
        bool flammable;
    };
    const Kind kinds[] = {
        {"CrabGrass", MakeRef<BlockCrabGrass>(), {0, 14}, {2, 14}, true},
        {"Flower", MakeRef<BlockFlower>(), {1, 14}, {2, 14}, true},
        {"FairyFlower", MakeRef<BlockFairyFlower>(), {1, 14}, {2, 14}, true},
        {"Seaweed", MakeRef<BlockSeaweed>(), {5, 14}, {2, 14}, false},
        {"SeaweedFish", MakeRef<BlockSeaweedFish>(), {5, 14}, {2, 14}, false},
        {"SeaweedSeahorse", MakeRef<BlockSeaweedSeahorse>(), {5, 14}, {2, 14}, false},
        {"Daffodil", MakeRef<BlockDaffodil>(), {6, 19}, {6, 30}, true},
        {"Wheat", MakeRef<BlockWheat>(), {7, 19}, {7, 30}, false},
        {"Daisy", MakeRef<BlockDaisy>(), {8, 19}, {8, 30}, true},
        {"Bluebell", MakeRef<BlockBluebell>(), {9, 19}, {9, 30}, true},
        {"Corn", MakeRef<BlockCorn>(), {10, 19}, {10, 30}, true},
        {"Rose", MakeRef<BlockRose>(), {11, 19}, {11, 30}, true},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Block& b = *kind.block;
        EXPECT_TRUE(b.IsTransparent());
        EXPECT_FALSE(b.ShouldCollide());
        EXPECT_TRUE(b.IsGrass());
        EXPECT_EQ(b.IsFlammable(), kind.flammable);
        // The four upright sides share one tile and the two ends share another: crab grass answers
        // {0, 14} sideways and {2, 14} for both up and down.
        for (Direction d : {Direction::north, Direction::east, Direction::south, Direction::west}) {
            EXPECT_EQ(b.TexturePosition(d), kind.side);
            EXPECT_FALSE(b.IsSolid(d));
        }
        EXPECT_EQ(b.TexturePosition(Direction::up), kind.top);
        EXPECT_EQ(b.TexturePosition(Direction::down), kind.top);
    }
}

TEST_F(PlantMeshTest, APlantIsTwoCrossedPlanesThatSolidNeighboursTrim) {
    Chunk& chunk = AddChunk(0, 0);
    Fill(4, 3, 4, MakeRef<BlockFlower>());
    MeshData data;
    chunk.Slot(4, 3, 4)->BlockData(&chunk, 4, 3, 4, &data);
    // Four quads of four corners, which makes two quads for each of the two planes.
    ASSERT_EQ(data.vertices.size(), 16u);
    EXPECT_EQ(data.colliderVertices.size(), 16u); // targeting rays hit the quads
    // All the quads show the north side's cell, so the expected corner repeats after four
    // vertices: vertex 6 must carry cell[2].
    std::array<glm::vec2, 4> cell = BlockFlower().FaceUVs(Direction::north);
    for (std::size_t i = 0; i < data.uv.size(); ++i)
        EXPECT_EQ(data.uv[i], cell[i % 4]);
    // Every quad passes through the cell's centre line.
    for (std::size_t q = 0; q < 4; ++q) {
        // Corners 0 and 2 are diagonally opposite, so their midpoint is the middle of the quad.
        glm::vec3 centre = (data.vertices[q * 4] + data.vertices[q * 4 + 2]) * 0.5f;
        EXPECT_EQ(centre, glm::vec3(4, 3, 4));
    }

    Fill(4, 3, 5, MakeRef<BlockSnow>());
    // The snow cube at z + 1 takes away one of the four quads and leaves the others.
    EXPECT_EQ(QuadsOf(chunk, 4, 3, 4), 3u);
    // At the bottom layer a plant draws nothing: only its empty top is asked for.
    Fill(6, 0, 6, MakeRef<BlockDaisy>());
    EXPECT_EQ(QuadsOf(chunk, 6, 0, 6), 0u);
}

TEST_F(PlantMeshTest, EffectPlantsShowTheirEffectOnceWhileTheirTopIsOpen) {
    Chunk& chunk = AddChunk(0, 0);
    struct Case {
        std::function<BlockRef()> make;
        const char* holder;
    };
    const Case cases[] = {
        {[] { return BlockRef(MakeRef<BlockFairyFlower>()); }, "FAIRY"},
        {[] { return BlockRef(MakeRef<BlockSeaweedFish>()); }, "Fish"},
        {[] { return BlockRef(MakeRef<BlockSeaweedSeahorse>()); }, "Seahorse"},
    };
    // The plants stand at x = 1, 3 and 5, so no case has the cube or plant of another beside it.
    int x = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        BlockRef plant = c.make();
        auto* effect = dynamic_cast<EffectPlant*>(plant.get());
        Fill(x, 3, 2, plant);
        Fill(x, 4, 2, MakeRef<BlockSnow>());
        chunk.RebuildMeshesNow();
        EXPECT_FALSE(effect->hasEffect()); // covered: no effect

        Fill(x, 4, 2, MakeRef<BlockAir>());
        chunk.RebuildMeshesNow();
        // The second rebuild asks an already open plant for its mesh again, which must not add a
        // second holder to the chunk.
        chunk.RebuildMeshesNow();
        ASSERT_TRUE(effect->hasEffect());
        engine::GameObject* holder = effect->effect();
        EXPECT_EQ(holder->name(), c.holder);
        EXPECT_EQ(holder->transform().parent(), &chunk.transform());
        EXPECT_EQ(holder->transform().localPosition(), glm::vec3(x, 3.6f, 2));
        ASSERT_EQ(holder->transform().childCount(), 1) << "the template's instance";
        int holders = 0;
        for (const auto& child : chunk.gameObject().children())
            holders += child->name() == c.holder ? 1 : 0;
        EXPECT_EQ(holders, 1) << "created once";

        // A weak handle turns false once the object is destroyed, whereas the raw holder pointer
        // could not be tested after that.
        engine::Weak<engine::GameObject> weak = holder;
        world->SetBlockFromUser(x, 3, 2, MakeRef<BlockSnow>());
        RunFrames(1);
        EXPECT_FALSE(weak) << "a placed block replaces the plant and removes its effect";
        x += 2;
    }
}
