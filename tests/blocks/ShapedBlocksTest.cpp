#include "blocks/BlockDoor.h"
#include "blocks/BlockHalfRoof.h"
#include "blocks/BlockLadder.h"
#include "blocks/BlockRainbow.h"
#include "blocks/BlockStairs.h"
#include "blocks/BlockTorch.h"
#include "blocks/BlockTorchWall.h"
#include "blocks/BlockTrapdoor.h"
#include "blocks/DoorSwing.h"
#include "blocks/ShapedWorldFixture.h"
#include "blocks/StartTileBlocks.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "world/BlockAir.h"
#include "world/BlockFactory.h"

#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <iterator>

namespace {

using RuVoxel::Chunk;

// Reads the turn of whichever facing kind the block is by trying the classes one after another.
// Both stairs and half roofs answer as Staircase, and the coloured doors as BlockDoor. A block of
// another kind, or a null one, fails the test without stopping it and yields 0.
std::int32_t YRotOf(const BlockRef& block) {
    if (auto* b = dynamic_cast<Staircase*>(block.get()))
        return b->yRot;
    if (auto* b = dynamic_cast<BlockLadder*>(block.get()))
        return b->yRot;
    if (auto* b = dynamic_cast<BlockTorchWall*>(block.get()))
        return b->yRot;
    if (auto* b = dynamic_cast<BlockTrapdoor*>(block.get()))
        return b->yRot;
    if (auto* b = dynamic_cast<BlockDoor*>(block.get()))
        return b->yRot;
    ADD_FAILURE() << "not a facing kind";
    return 0;
}

// One heading in degrees and the turn a block made under it must have.
struct HeadingCase {
    BlockType type;
    float yaw;
    std::int32_t yRot;
};

// The yaw is divided by 90 and rounded, with halves going to the even number: 45 gives 0.5 and so
// 0, 135 gives 1.5 and so 180, 225 gives 2.5 and so 180 again. The result is not wrapped, so 315
// gives 360 and not 0. Trapdoors and doors then take off a quarter turn: a door at 280 rounds to
// 270 and ends at 180.
TEST(ShapedHeadingTest, YawRoundsToQuarterTurnsHalvesToEven) {
    const HeadingCase cases[] = {
        {BlockType::Stairs, 10, 0},       {BlockType::Stairs, 80, 90},
        {BlockType::Stairs, 315, 360},    {BlockType::Stairs, 45, 0},
        {BlockType::Stairs, 135, 180},    {BlockType::Stairs, 225, 180},
        {BlockType::HalfRoof, 80, 90},    {BlockType::Ladder, 200, 180},
        {BlockType::WallTorch, 359, 360}, {BlockType::Trapdoor, 0, -90},
        {BlockType::Trapdoor, 135, 90},   {BlockType::Door, 100, 0},
        {BlockType::DoorPurple, 100, 0},  {BlockType::DoorBlue, 280, 180},
    };
    for (const HeadingCase& c : cases) {
        // The source must be in place before CreateBlock runs. The lambda holds its own copy of
        // the yaw and so does not depend on the loop variable.
        Facing::SetHeadingSource([yaw = c.yaw] { return yaw; });
        EXPECT_EQ(YRotOf(CreateBlock(c.type)), c.yRot)
            << BlockTypeName(c.type) << " at yaw " << c.yaw;
    }
    // Clearing the source gives heading 0, which a door turns into 0 - 90 = -90. It also keeps the
    // last case's yaw from reaching later tests.
    Facing::SetHeadingSource(nullptr);
    EXPECT_EQ(YRotOf(CreateBlock(BlockType::Stairs)), 0) << "no controller: heading 0";
    EXPECT_EQ(YRotOf(CreateBlock(BlockType::Door)), -90);
}

// The expected answers of one kind; firstCell is the tile of its up face, from which the west tile
// is worked out.
struct ClassCase {
    BlockType type;
    bool transparent, collides, flammable;
    Tile firstCell;
};

// Which mesh each shaped kind goes to, whether it burns, and its cells; none fills a side.
TEST(ShapedClassificationTest, EachKindSitsInItsMeshAndBurnsOrNot) {
    const ClassCase cases[] = {
        {BlockType::Stairs, false, true, false, {0, 7}},
        {BlockType::HalfRoof, false, true, false, {0, 8}},
        {BlockType::Ladder, true, false, true, {42, 19}},
        {BlockType::Trapdoor, true, false, true, {42, 19}},
        {BlockType::Torch, false, true, false, {0, 12}},
        {BlockType::WallTorch, true, false, false, {42, 19}},
        {BlockType::Door, true, false, false, {42, 19}},
        {BlockType::DoorGreen, true, false, false, {42, 19}},
    };
    for (const ClassCase& c : cases) {
        BlockRef block = CreateBlock(c.type);
        EXPECT_EQ(block->IsTransparent(), c.transparent) << BlockTypeName(c.type);
        EXPECT_EQ(block->ShouldCollide(), c.collides) << BlockTypeName(c.type);
        EXPECT_EQ(block->IsFlammable(), c.flammable) << BlockTypeName(c.type);
        EXPECT_EQ(block->TexturePosition(Direction::up), c.firstCell) << BlockTypeName(c.type);
        // The west tile lies five columns after the up tile in the same row: stairs go from {0, 7}
        // to {5, 7}.
        EXPECT_EQ(block->TexturePosition(Direction::west), (Tile{c.firstCell.x + 5, c.firstCell.y}))
            << BlockTypeName(c.type);
        for (int d = 0; d < 6; ++d)
            EXPECT_FALSE(block->IsSolid(static_cast<Direction>(d))) << BlockTypeName(c.type);
    }
}

// The top tread (the third quad) of the staircase, whose centre shows the way the steps climb.
glm::vec3 TopTreadCentre(const MeshData& data, glm::vec3 centre) {
    glm::vec3 sum(0.0f);
    // Vertices 8 to 11 are the third quad's corners. Unturned, their z offsets are 1/2, 1/2, 1/6
    // and 1/6, so the average is 1/3, towards positive z and at height 1/2.
    for (std::size_t i = 8; i < 12; ++i)
        sum += data.vertices[i] - centre;
    return sum / 4.0f;
}

// Compares each axis with a small tolerance, since sixths and turned corners are not exact in
// floating point.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST(StaircaseTest, StepsClimbAwayFromThePlayerAtEveryQuarterTurn) {
    struct Turn {
        std::int32_t yRot;
        glm::vec3 climb; // where the top tread lies from the centre
        glm::vec3 firstVertex;
    };
    // Tread 1 starts at (-1/2, -1/6, -1/6) unrotated.
    const float sixth = 1.0f / 6.0f;
    // A quarter turn takes an offset (x, z) to (z, -x). At 90 the climb (0, 1/3) becomes (1/3, 0),
    // and the first vertex (-1/2, -1/6) becomes (-1/6, 1/2); heights stay as they are.
    const Turn turns[] = {{0, {0, 0.5f, 1.0f / 3.0f}, {-0.5f, -sixth, -sixth}},
                          {90, {1.0f / 3.0f, 0.5f, 0}, {-sixth, -sixth, 0.5f}},
                          {180, {0, 0.5f, -1.0f / 3.0f}, {0.5f, -sixth, sixth}},
                          {270, {-1.0f / 3.0f, 0.5f, 0}, {sixth, -sixth, -0.5f}}};
    for (const Turn& turn : turns) {
        BlockStairs stairs;
        stairs.yRot = turn.yRot;
        MeshData data;
        // No chunk is passed: the staircase builds its quads without looking at its neighbours.
        stairs.BlockData(nullptr, 3, 4, 5, &data);
        const glm::vec3 centre(3, 4, 5);
        ExpectNear(TopTreadCentre(data, centre), turn.climb, "top tread");
        ExpectNear(data.vertices[0] - centre, turn.firstVertex, "first tread vertex");
        // The base down face is never turned.
        ExpectNear(data.vertices[12] - centre, {-0.5f, -0.5f, -0.5f}, "down face");
    }
}

TEST(StaircaseTest, AppendsEveryStripWithWholeCellsAndCollides) {
    BlockHalfRoof roof;
    roof.yRot = 90;
    MeshData data;
    roof.BlockData(nullptr, 0, 1, 0, &data);
    // 3 treads, the bottom, the back, 3 strips on each side, 3 risers.
    EXPECT_EQ(data.quadCount(), 14u);
    EXPECT_EQ(data.colliderVertices.size(), data.vertices.size());
    EXPECT_EQ(data.colliderTriangles, data.triangles);
    auto up = roof.FaceUVs(Direction::up), south = roof.FaceUVs(Direction::south);
    for (int quad : {0, 1, 2})
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(data.uv[static_cast<std::size_t>(quad * 4 + i)],
                      up[static_cast<std::size_t>(i)]);
    // Risers follow the bottom, the back and the three east strips.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(data.uv[static_cast<std::size_t>(8 * 4 + i)], south[static_cast<std::size_t>(i)]);
    EXPECT_EQ(roof.TexturePosition(Direction::up), (Tile{0, 8}));
    EXPECT_EQ(BlockStairs().TexturePosition(Direction::west), (Tile{5, 7}));
}

// Every quad of the unturned staircase, corner by corner from the centre, in the order they are
// appended, with the face whose cell it shows: treads, the bottom, the back, the east strips,
// the risers, the west strips.
TEST(StaircaseTest, EveryTreadRiserAndSideStripSitsWhereTheShapeSays) {
    // The shape is a unit cube cut into three steps, each a third high and a third deep, so
    // measured from the centre all corners lie at plus or minus 1/2 or 1/6. The treads are at
    // heights -1/6, 1/6 and 1/2.
    const float s = 0.5f, a = 1.0f / 6.0f;
    using V = glm::vec3;
    // The face matters for the texture cell alone; the corners are listed in the order in which
    // the vertices are appended, so a change of winding or starting corner also fails.
    struct Quad {
        Direction face;
        std::array<V, 4> corners;
    };
    const Quad quads[] = {
        {Direction::up, {V(-s, -a, -a), V(s, -a, -a), V(s, -a, -s), V(-s, -a, -s)}},
        {Direction::up, {V(-s, a, a), V(s, a, a), V(s, a, -a), V(-s, a, -a)}},
        {Direction::up, {V(-s, s, s), V(s, s, s), V(s, s, a), V(-s, s, a)}},
        {Direction::down, {V(-s, -s, -s), V(s, -s, -s), V(s, -s, s), V(-s, -s, s)}},
        {Direction::north, {V(s, -s, s), V(s, s, s), V(-s, s, s), V(-s, -s, s)}},
        {Direction::east, {V(s, -s, -s), V(s, -a, -s), V(s, -a, s), V(s, -s, s)}},
        {Direction::east, {V(s, -a, -a), V(s, a, -a), V(s, a, s), V(s, -a, s)}},
        {Direction::east, {V(s, a, a), V(s, s, a), V(s, s, s), V(s, a, s)}},
        {Direction::south, {V(-s, -s, -s), V(-s, -a, -s), V(s, -a, -s), V(s, -s, -s)}},
        {Direction::south, {V(-s, -a, -a), V(-s, a, -a), V(s, a, -a), V(s, -a, -a)}},
        {Direction::south, {V(-s, a, a), V(-s, s, a), V(s, s, a), V(s, a, a)}},
        {Direction::west, {V(-s, -s, s), V(-s, -a, s), V(-s, -a, -s), V(-s, -s, -s)}},
        {Direction::west, {V(-s, -a, s), V(-s, a, s), V(-s, a, -a), V(-s, -a, -a)}},
        {Direction::west, {V(-s, a, s), V(-s, s, s), V(-s, s, a), V(-s, a, a)}},
    };
    BlockStairs stairs;
    BlockHalfRoof roof;
    // Stairs and half roofs must give the same geometry and differ just in the cells they show,
    // hence one table for both.
    for (Staircase* shape : {static_cast<Staircase*>(&stairs), static_cast<Staircase*>(&roof)}) {
        // Set by hand so that the table holds whatever heading the block was made under.
        shape->yRot = 0;
        MeshData data;
        shape->BlockData(nullptr, 3, 4, 5, &data);
        ASSERT_EQ(data.quadCount(), std::size(quads));
        const glm::vec3 centre(3, 4, 5);
        for (std::size_t q = 0; q < std::size(quads); ++q) {
            SCOPED_TRACE(q);
            const auto uvs = shape->FaceUVs(quads[q].face);
            for (std::size_t i = 0; i < 4; ++i) {
                ExpectNear(data.vertices[q * 4 + i] - centre, quads[q].corners[i], "corner");
                EXPECT_EQ(data.uv[q * 4 + i], uvs[i]);
            }
        }
    }
}

// The stairs are closed in by cubes on all six sides and must still give all 14 quads. The reverse
// is checked too: a cube next to them may not drop the face it turns to the stairs.
TEST_F(ShapedWorldTest, StairsAreNeverCulledAndHideNothing) {
    Chunk& chunk = AddChunk(0, 0);
    for (glm::ivec3 d : {glm::ivec3(1, 0, 0), glm::ivec3(-1, 0, 0), glm::ivec3(0, 1, 0),
                         glm::ivec3(0, -1, 0), glm::ivec3(0, 0, 1), glm::ivec3(0, 0, -1)})
        Fill(5 + d.x, 5 + d.y, 5 + d.z, MakeRef<BlockBase>(6, 3));
    Fill(5, 5, 5, MakeRef<BlockStairs>());
    EXPECT_EQ(MeshOf(chunk, 5, 5, 5).quadCount(), 14u);
    // The cube east of the stairs still shows its west face (and its other five).
    EXPECT_EQ(MeshOf(chunk, 6, 5, 5).quadCount(), 6u);
    chunk.RebuildMeshesNow();
    EXPECT_FALSE(chunk.transparentChunk) << "stairs belong to the solid mesh";
}

TEST_F(ShapedWorldTest, LadderAndWallTorchSpawnTheirModelsAndShowAllSidesAtTheBottom) {
    // This chunk starts at x = 10, so the ladder filled at world x = 12 is found at x = 2 inside
    // the chunk. The holder's local position uses the chunk's coordinates as well.
    Chunk& chunk = AddChunk(10, 0);
    // A yaw of 80 rounds to a quarter turn, giving both blocks yRot 90.
    Heading(80);
    Fill(12, 0, 3, MakeRef<BlockLadder>());
    Fill(14, 1, 3, MakeRef<BlockTorchWall>());
    // No bottom-layer rule: all six faces of the empty cell, for the targeting ray.
    EXPECT_EQ(MeshOf(chunk, 2, 0, 3).quadCount(), 6u);
    chunk.RebuildMeshesNow();
    ASSERT_TRUE(chunk.transparentNoWalkChunk);

    // These references keep the blocks alive after they leave the chunk, so the ladder can still
    // be asked for its holder once it has been dug.
    Ref<BlockLadder> ladder(dynamic_cast<BlockLadder*>(chunk.GetBlock(2, 0, 3).get()));
    Ref<BlockTorchWall> torch(dynamic_cast<BlockTorchWall*>(chunk.GetBlock(4, 1, 3).get()));
    ASSERT_TRUE(ladder && ladder->holder() && torch && torch->holder());
    engine::GameObject* holder = ladder->holder();
    EXPECT_EQ(holder->name(), "LADDER");
    EXPECT_EQ(holder->parent(), &chunk.gameObject());
    EXPECT_EQ(holder->transform().localPosition(), glm::vec3(2, 0, 3));
    ASSERT_EQ(holder->children().size(), 1u);
    // Turned by yRot 90: the model's north side faces east.
    glm::vec3 forward = holder->children()[0]->transform().forward();
    ExpectNear(forward, {1, 0, 0}, "ladder facing");

    EXPECT_EQ(torch->holder()->name(), "WALL TORCH");
    EXPECT_TRUE(torch->holder()->FindChild("Flame")) << "the wall torch carries its flame";
    auto* light = torch->holder()->GetComponentInChildren<engine::Light>();
    ASSERT_TRUE(light);
    EXPECT_EQ(light->type, engine::LightType::Point);
    EXPECT_EQ(light->intensity, 2.0f);
    EXPECT_EQ(light->range, 9.0f);

    // Meshing again spawns nothing more; digging removes the model.
    chunk.RebuildMeshesNow();
    EXPECT_EQ(chunk.gameObject().children().size(), 3u) << "no-walk child and two holders";
    world->SetBlockFromUser(12, 0, 3, MakeRef<BlockAir>());
    RunFrames(1);
    EXPECT_EQ(ladder->holder(), nullptr);
}

TEST_F(ShapedWorldTest, OnlyLaddersAnswerTheLadderLayer) {
    Chunk& chunk = AddChunk(0, 0);
    Fill(3, 1, 3, MakeRef<BlockLadder>());
    Fill(3, 1, 6, MakeRef<BlockBase>(6, 3));
    chunk.RebuildMeshesNow();
    RunFrames(1);
    engine::LayerMask ladders = engine::Layers::GetMask({ShapedBlockTemplates::ladderLayerName});
    // From the middle of the ladder's cell towards its wall, and towards the cube further on.
    auto hit = engine::Physics::Raycast({3.0f, 1.0f, 3.0f}, {0, 0, 1}, 0.5f, ladders);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject()->name(), "Ladder");
    // This ray starts past the ladder and runs to z = 7.6, right through the cube that spans 5.5
    // to 6.5. It must miss because the mask holds the ladder layer alone.
    EXPECT_FALSE(engine::Physics::Raycast({3.0f, 1.0f, 4.6f}, {0, 0, 1}, 3.0f, ladders));
    int layer = ShapedBlockTemplates::LadderLayer();
    EXPECT_EQ(engine::Layers::CollisionMask(layer), 0u) << "nothing bumps into a ladder";
}

// Trapdoors and doors share the holder name "DOOR", so a name alone does not tell which block a
// holder belongs to; the test also goes by position.
struct UpFaceModelCase {
    BlockType type;
    const char* holderName;
};

// Kinds whose model comes with the up face: none while the cell above is covered.
TEST_F(ShapedWorldTest, UpFaceModelsOnlyWhileTheCellAboveIsOpen) {
    const UpFaceModelCase cases[] = {{BlockType::Trapdoor, "DOOR"},
                                     {BlockType::Door, "DOOR"},
                                     {BlockType::DoorYellow, "DOOR"},
                                     {BlockType::Rainbow, "RAINBOW"},
                                     {BlockType::Torch, "TORCH LIGHT"}};
    Chunk& chunk = AddChunk(0, 0);
    int x = 0;
    // Each kind stands twice in its own column: at z = 1 under a cube and at z = 4 with nothing
    // above. The columns are x = 0, 2, 4, 6 and 8, which fit into the chunk's width of ten.
    for (const UpFaceModelCase& c : cases) {
        Fill(x, 2, 1, CreateBlock(c.type));
        Fill(x, 3, 1, MakeRef<BlockBase>(6, 3));
        Fill(x, 2, 4, CreateBlock(c.type));
        x += 2;
    }
    chunk.RebuildMeshesNow();
    x = 0;
    for (const UpFaceModelCase& c : cases) {
        int underCover = 0, open = 0;
        for (const auto& child : chunk.gameObject().children()) {
            if (child->name() != c.holderName)
                continue;
            glm::vec3 at = child->transform().localPosition();
            if (std::abs(at.x - static_cast<float>(x)) > 0.01f)
                continue;
            (at.z < 2.0f ? underCover : open) += 1;
        }
        EXPECT_EQ(underCover, 0) << BlockTypeName(c.type);
        EXPECT_EQ(open, 1) << BlockTypeName(c.type);
        x += 2;
    }
}

TEST_F(ShapedWorldTest, DoorHangsFromTheTopOfItsCellAndTrapdoorLiesOnTheFloor) {
    Chunk& chunk = AddChunk(0, 0);
    // The door is made at yaw 100, which gives 90 - 90 = 0, and the trapdoor at yaw 0, which gives
    // -90. The door must keep its turn although the heading changes before the chunk is meshed.
    Heading(100);
    Fill(4, 1, 4, MakeRef<BlockDoorGreen>());
    Heading(0);
    Fill(6, 1, 4, MakeRef<BlockTrapdoor>());
    chunk.RebuildMeshesNow();
    auto* door = dynamic_cast<BlockDoor*>(chunk.GetBlock(4, 1, 4).get());
    auto* trapdoor = dynamic_cast<BlockTrapdoor*>(chunk.GetBlock(6, 1, 4).get());
    ASSERT_TRUE(door && door->holder() && trapdoor && trapdoor->holder());
    EXPECT_EQ(door->yRot, 0);
    // Cells are centred on whole numbers, so the top of cell y = 1 is at 1.5.
    EXPECT_EQ(door->holder()->transform().localPosition(), glm::vec3(4, 1.5f, 4));
    ASSERT_EQ(door->holder()->children().size(), 1u);
    EXPECT_EQ(door->holder()->children()[0]->name(), "DoorGreen");
    // The door cell stays an empty no-walk cube that does not collide.
    EXPECT_FALSE(door->ShouldCollide());
    EXPECT_TRUE(door->IsTransparent());

    EXPECT_EQ(trapdoor->yRot, -90);
    engine::GameObject* model = trapdoor->holder()->children()[0].get();
    // The hatch's thin side, along the model's x, ends up vertical.
    ExpectNear(model->transform().right(), {0, 1, 0}, "trapdoor lies flat");
    auto* mesh = model->GetComponentInChildren<engine::MeshFilter>();
    ASSERT_TRUE(mesh);
    // Both start values lie far outside the cell, so the first vertex replaces them.
    float lowest = 10.0f, highest = -10.0f;
    for (const glm::vec3& v : mesh->mesh().vertices()) {
        // The vertices are in the mesh's own space; the transform brings in the model's turn and
        // place before heights are compared.
        glm::vec3 at = mesh->transform().TransformPoint(v);
        lowest = std::min(lowest, at.y);
        highest = std::max(highest, at.y);
    }
    EXPECT_NEAR(lowest, 0.5f, 1e-4f) << "on the floor of cell y = 1";
    // With its lowest point at 0.5, the hatch may be at most 0.12 thick. An upright one would
    // reach far higher.
    EXPECT_LT(highest, 0.62f);
}

TEST_F(ShapedWorldTest, TorchIsAThinSolidPostThatHidesNothingAndLightsItsTop) {
    Chunk& chunk = AddChunk(0, 0);
    Fill(2, 1, 2, CreateBlock(BlockType::Torch));
    Fill(3, 1, 2, MakeRef<BlockBase>(6, 3));
    MeshData torch = MeshOf(chunk, 2, 1, 2);
    float maxX = -10.0f;
    for (const glm::vec3& v : torch.vertices)
        maxX = std::max(maxX, v.x);
    // The post is 0.1 wide on either side of its centre at x = 2, so its furthest vertex is at
    // 2.1.
    EXPECT_NEAR(maxX, 2.1f, 1e-5f);
    EXPECT_EQ(MeshOf(chunk, 3, 1, 2).quadCount(), 6u) << "the cube keeps its face to the torch";
    chunk.RebuildMeshesNow();
    EXPECT_FALSE(chunk.transparentChunk || chunk.transparentNoWalkChunk) << "solid mesh";
    // Holding the block keeps it alive after digging, when its light object must read as null.
    Ref<BlockTorch> block(dynamic_cast<BlockTorch*>(chunk.GetBlock(2, 1, 2).get()));
    ASSERT_TRUE(block && block->lightObject());
    engine::GameObject* light = block->lightObject();
    EXPECT_EQ(light->name(), "TORCH LIGHT");
    // The light sits at the top of the post, half a cell above the centre at y = 1.
    EXPECT_EQ(light->transform().localPosition(), glm::vec3(2, 1.5f, 2));
    auto* point = light->GetComponent<engine::Light>();
    ASSERT_TRUE(point);
    EXPECT_EQ(point->intensity, 2.0f);
    EXPECT_EQ(point->range, 9.0f);
    ASSERT_EQ(light->children().size(), 1u);
    EXPECT_EQ(light->children()[0]->name(), "Flame");
    world->SetBlockFromUser(2, 1, 2, MakeRef<BlockAir>());
    RunFrames(1);
    EXPECT_EQ(block->lightObject(), nullptr);
}

TEST_F(ShapedWorldTest, SpawnedModelsGoWithAnUnloadedChunk) {
    AddChunk(0, 0);
    Fill(1, 1, 1, CreateBlock(BlockType::Door));
    // This reference outlives the chunk, so the door can still be questioned after the unload.
    BlockRef door = world->GetBlock(1, 1, 1);
    world->GetChunk(0, 0, 0)->RebuildMeshesNow();
    ASSERT_TRUE(dynamic_cast<BlockDoor*>(door.get())->holder());
    world->DestroyChunk(0, 0, 0);
    RunFrames(1);
    EXPECT_EQ(dynamic_cast<BlockDoor*>(door.get())->holder(), nullptr);
    door->OnDestroy(); // no chunk, no holder: nothing to do, nothing to trip over
}

} // namespace

namespace {

// Follows one door through opening, waiting and closing. A full swing of 90 degrees takes 0.3 s,
// or 300 degrees a second, and the expected 60 degrees after 10 frames mean 0.02 s a frame; 15
// frames therefore complete a swing.
TEST_F(ShapedWorldTest, DoorOpensAwayFromANearPlayerAndClosesOnceThePlayerHasGone) {
    engine::GameObject* door = engine::Resources::Instantiate("Objects/DoorPink");
    ASSERT_TRUE(door);
    auto* swing = door->GetComponent<DoorSwing>();
    ASSERT_TRUE(swing && swing->hinge);
    glm::vec3 player{1.5f, 0.0f, 0.0f};
    // The source reads the local variable by reference, so assigning to player below moves the
    // player for the next frames.
    PlayerLocator::SetPositionSource([&player] { return player; });
    RunFrames(10);
    EXPECT_TRUE(swing->isOpen());
    // The sign of the angle depends on the side the door swings to, so just its size is compared
    // here; the side is checked through a point on the leaf.
    EXPECT_NEAR(std::abs(swing->angle()), 60.0f, 1e-3f) << "90 degrees take 0.3 s";
    RunFrames(5);
    EXPECT_NEAR(std::abs(swing->angle()), 90.0f, 1e-3f);
    // The player stands at positive x. A point half a unit along the hinge's z must end up at
    // negative x after the quarter turn.
    EXPECT_LT(swing->hinge->TransformPoint({0.0f, 0.0f, 0.5f}).x, -0.4f)
        << "the leaf swings to the side away from the player";
    player = {2.5f, 0.0f, 0.0f};
    // Twenty frames are 0.4 s, longer than a whole swing, so a door that had started to close
    // would be shut by now.
    RunFrames(20);
    EXPECT_TRUE(swing->isOpen()) << "between 2 and 3 away it stays as it is";
    // Beyond 3 the door closes, and 15 frames are just enough to bring it from 90 degrees back to
    // 0.
    player = {3.5f, 0.0f, 0.0f};
    RunFrames(15);
    EXPECT_FALSE(swing->isOpen());
    EXPECT_NEAR(swing->angle(), 0.0f, 1e-3f);
}

} // namespace
