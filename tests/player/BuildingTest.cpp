#include "blocks/BlockWater.h"
#include "creatures/RuPonyController.h"
#include "engine/physics/BoxCollider.h"
#include "game/MessageBoxPanel.h"
#include "game/RuMessageBox.h"
#include "generation/TerrainGen.h"
#include "player/BlockEditing.h"
#include "player/BuildingFixture.h"
#include "world/BlockAir.h"
#include "world/BlockCatalogue.h"
#include "world/BlockObj.h"
#include "world/Terrain.h"

#include <typeinfo>

namespace {

TEST_F(BuildingTest, DiggingAtTheWaterLineLeavesWaterAndElsewhereAir) {
    ASSERT_EQ(TerrainGen::waterHeight, 10.0f);
    struct Case {
        int y;
        bool water;
    };
    for (Case c : {Case{10, true}, Case{11, false}, Case{12, false}}) {
        SCOPED_TRACE(c.y);
        Slab(9);
        for (int y = 10; y <= 12; ++y)
            Fill(0, y, 3);
        Rebuild();
        Put(StandingOn(9));
        RunFrames(2);
        AimAt({0.0f, static_cast<float>(c.y), 2.5f});
        Press("Dig");
        Block* left = At(0, c.y, 3);
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(dynamic_cast<BlockWater*>(left) != nullptr, c.water);
        EXPECT_EQ(dynamic_cast<BlockAir*>(left) != nullptr, !c.water);
        EXPECT_TRUE(left->changed);
        // Only the aimed block changed.
        for (int y = 10; y <= 12; ++y) {
            if (y != c.y) {
                EXPECT_NE(dynamic_cast<BlockSand*>(At(0, y, 3)), nullptr) << y;
            }
        }
    }
}

TEST_F(BuildingTest, TheBottomLayerIsUntouchableButTheSoundsStillPlay) {
    Slab(0);
    Put(StandingOn(0));
    RunFrames(2);
    AimAt({0.0f, 0.5f, 1.2f}); // the top of the floor block (0, 0, 1)
    Press("Dig");
    EXPECT_TRUE(Playing(removeClip));
    EXPECT_NE(dynamic_cast<BlockSand*>(At(0, 0, 1)), nullptr);

    // The bottom layer shows no sides, so a cell at y = 0 is only ever in front of a face from
    // below: the underside of (0, 1, 2), as a swimmer in a flooded pit would see it.
    engine::RayHit hit;
    ASSERT_TRUE(rig.input->RaycastForwardWithoutSelf(8.0f, hit, false));
    hit.point = {0.0f, 0.5f, 2.2f};
    hit.normal = {0.0f, -1.0f, 0.0f};
    world->SetBlock(0, 0, 2, MakeRef<BlockAir>());
    ASSERT_EQ(Terrain::GetBlockPos(hit, true), (WorldPos{0, 0, 2}));
    BlockEditing::Place(hit, PlayerCapsule::Of(*movement->controller),
                        [this] { return player->GetEquippedBlock(); });
    EXPECT_TRUE(Playing(placeClip));
    EXPECT_TRUE(Empty(0, 0, 2));
}

// The body takes up two cells: its feet cell and its head cell (where the camera is). A block
// in either would trap the player or put the camera inside it; the cell in front is free.
TEST_F(BuildingTest, PlacingIsRefusedInEveryCellThePlayersBodyTakesUp) {
    Slab(12);
    Fill(1, 14, 0); // a wall block beside the head, to aim at
    Rebuild();
    // The player stands on (0, 12, 0): feet in (0, 13, 0), head and camera in (0, 14, 0).
    struct Case {
        const char* what;
        glm::vec3 aim;
        WorldPos cell;
        bool placed;
    };
    const Case cases[] = {
        {"feet", {0.0f, 12.5f, 0.2f}, {0, 13, 0}, false},
        {"head", {0.5f, 14.0f, 0.0f}, {0, 14, 0}, false},
        {"in front", {0.0f, 12.5f, 1.0f}, {0, 13, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(StandingOn(12));
        RunFrames(2);
        AimAt(c.aim);
        engine::RayHit hit;
        ASSERT_TRUE(rig.input->RaycastForwardWithoutSelf(8.0f, hit, true));
        ASSERT_EQ(Terrain::GetBlockPos(hit, true), c.cell) << "aimed at the wrong cell";
        Press("Place");
        EXPECT_TRUE(Playing(placeClip));
        EXPECT_EQ(!Empty(c.cell.x, c.cell.y, c.cell.z), c.placed);
    }
}

// The pillar: jump, look down and place into the cell the feet have just left, then land on it.
TEST_F(BuildingTest, APillarJumpPlacesUnderTheFeetAndLandsOnTheBlock) {
    Slab(12);
    Put(StandingOn(12));
    RunFrames(3);
    ASSERT_TRUE(movement->grounded());
    const float standing = movement->transform().position().y;
    engine::Input::SetButton("Jump", true);
    const float clear = StandingOn(13).y + 0.02f; // the feet above the top of (0, 13, 0)
    for (int i = 0; i < 40 && movement->transform().position().y < clear; ++i)
        RunFrames(1);
    engine::Input::SetButton("Jump", false);
    ASSERT_GE(movement->transform().position().y, clear) << "the jump is too low for a pillar";
    AimAt({0.0f, 12.5f, 0.15f});
    engine::Input::SetButton("Place", true);
    RunFrames(1);
    engine::Input::SetButton("Place", false);
    EXPECT_FALSE(Empty(0, 13, 0)) << "no block under the feet";
    RunFrames(60);
    EXPECT_TRUE(movement->grounded());
    EXPECT_NEAR(movement->transform().position().y, standing + 1.0f, 0.1f) << "not on the block";
}

// A camera behind the player's back at waist height, looking down past the body onto the
// ground in front: its ray passes through the player's own capsule.
TEST_F(BuildingTest, APlacingRayThroughThePlayersBodyCountsOnlyInMidJump) {
    Slab(12);
    engine::GameObject* eye = engine::GameObject::Create("Behind", engine_.scenes().activeScene());
    auto& behind = eye->AddComponent<engine::Camera>();
    behind.SetEnabled(false);
    rig.input->mainCam = &behind;
    auto aimFromBehind = [&] {
        const glm::vec3 body = movement->transform().position();
        eye->transform().SetPosition(body + glm::vec3(0.0f, 0.4f, -2.0f));
        eye->transform().LookAt({body.x, 12.5f, body.z + 1.2f}, {0.0f, 1.0f, 0.0f});
        engine::Physics::SyncTransforms();
    };
    auto placedAnything = [&] {
        for (int z = -2; z <= 3; ++z)
            for (int y = 13; y <= 15; ++y)
                if (!Empty(0, y, z))
                    return true;
        return false;
    };

    Put(StandingOn(12));
    RunFrames(3);
    ASSERT_TRUE(movement->grounded());
    aimFromBehind();
    engine::RayHit hit;
    ASSERT_TRUE(rig.input->RaycastForwardWithoutSelf(8.0f, hit, false));
    EXPECT_EQ(hit.point.y, 12.5f) << "the body is skipped, the ground is hit";
    Press("Place");
    EXPECT_FALSE(Playing(placeClip)) << "a failed ray stops before the sound";
    EXPECT_FALSE(placedAnything()) << "standing, a ray through the body places nothing";

    engine::Input::SetButton("Jump", true);
    for (int i = 0; i < 20 && movement->grounded(); ++i)
        RunFrames(1);
    engine::Input::SetButton("Jump", false);
    RunFrames(2);
    ASSERT_FALSE(movement->grounded());
    aimFromBehind();
    engine::Input::SetButton("Place", true);
    RunFrames(1);
    engine::Input::SetButton("Place", false);
    EXPECT_TRUE(placedAnything()) << "in mid-jump the same ray places";
}

TEST_F(BuildingTest, ThePonyRefusesABlockThatAPlainObjectOnTheChunkWouldGet) {
    Slab(12);
    for (bool pony : {true, false}) {
        SCOPED_TRACE(pony);
        // Standing on a chunk as its child, so only the pony test keeps the block off it.
        engine::GameObject* chunkObject = &world->GetChunk(0, 0, 3)->gameObject();
        engine::GameObject* animal = engine::GameObject::Create("Animal", chunkObject);
        animal->transform().SetPosition({0.0f, 13.5f, 3.0f});
        animal->AddComponent<engine::BoxCollider>(glm::vec3(0.8f, 1.0f, 0.8f));
        if (pony)
            animal->AddComponent<RuPonyController>();
        Put(StandingOn(12));
        RunFrames(2);
        AimAt({0.0f, 13.3f, 2.6f}); // the near side of the animal, off the cell boundaries
        Press("Place");
        EXPECT_TRUE(Playing(placeClip));
        EXPECT_EQ(Empty(0, 13, 3), pony); // (0, 13.3, 2.6) rounds to the cell (0, 13, 3)
        world->SetBlock(0, 13, 3, MakeRef<BlockAir>());
        engine::DestroyImmediate(animal);
    }
}

struct FireCase {
    const char* what;
    int distance; // of the block ahead, in cells from the player
    bool flammable;
    bool buttonShown;
    bool ignites;
};

TEST_F(BuildingTest, FireIgnitesFlammableBlocksWithinSeventeenEveryHalfSecond) {
    const FireCase cases[] = {
        {"wood at 10", 10, true, true, true},           {"wood at 17", 17, true, true, true},
        {"wood at 18", 18, true, true, false},          {"sand at 10", 10, false, true, false},
        {"fire button hidden", 10, true, false, false},
    };
    Slab(12);
    Put(StandingOn(12, 0.0f, -9.0f));
    RunFrames(2);
    for (const FireCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int z = -9 + c.distance;
        Fill(0, 13, z,
             c.flammable ? BlockRef(MakeRef<BlockWood>()) : BlockRef(MakeRef<BlockSand>()));
        Rebuild();
        hud.fire->gameObject().SetActive(c.buttonShown);
        AimAt({0.0f, 13.0f, static_cast<float>(z) - 0.5f});
        Block* before = At(0, 13, z);
        engine::Input::SetButton("Fire", true);
        RunFrames(23); // 0.46 s held
        EXPECT_EQ(At(0, 13, z), before) << "nothing before half a second";
        RunFrames(4);
        EXPECT_EQ(dynamic_cast<BlockFire*>(At(0, 13, z)) != nullptr, c.ignites);
        engine::Input::SetButton("Fire", false);
        RunFrames(1);
        world->SetBlock(0, 13, z, MakeRef<BlockAir>());
        BlockFire::FireList.clear();
        Rebuild();
    }
}

TEST_F(BuildingTest, EachNewHoldOfFireWaitsTheFullHalfSecond) {
    Slab(12);
    Put(StandingOn(12));
    RunFrames(2);
    Fill(0, 13, 6, MakeRef<BlockWood>());
    Rebuild();
    hud.fire->gameObject().SetActive(true);
    AimAt({0.0f, 13.0f, 5.5f});
    for (int hold = 0; hold < 3; ++hold) { // 0.4 s each, let go in between
        engine::Input::SetButton("Fire", true);
        RunFrames(20);
        engine::Input::SetButton("Fire", false);
        RunFrames(1);
        EXPECT_EQ(rig.input->fireTime, 0.0f);
    }
    EXPECT_NE(dynamic_cast<BlockWood*>(At(0, 13, 6)), nullptr);
}

TEST_F(BuildingTest, TheHeldBlockComesFromTheEquippedEntry) {
    const std::vector<BlockObj*>& entries = catalogue;
    ASSERT_GE(entries.size(), 2u);
    player->SetEquippedBlock(nullptr);
    player->currentBlockObj = nullptr;
    BlockRef none = player->GetEquippedBlock();
    EXPECT_NE(dynamic_cast<BlockAir*>(none.get()), nullptr) << "nothing held places air";

    player->SetEquippedBlock(entries[0]);
    EXPECT_EQ(player->EquippedBlockType, entries[0]->type);
    ASSERT_NE(player->blockObj, nullptr);
    engine::GameObject* first = player->blockObj;
    EXPECT_EQ(first->transform().parent(), rig.player->blockHolder);
    EXPECT_EQ(first->transform().localPosition(), glm::vec3(0.0f));
    const glm::vec3 euler = first->transform().localEulerAngles();
    EXPECT_NEAR(euler.x, 90.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
    BlockRef a = player->GetEquippedBlock();
    BlockRef b = player->GetEquippedBlock();
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(typeid(*a), typeid(*entries[0]->GetEquippedBlock()));

    player->SetEquippedBlock(entries[1]);
    RunFrames(1);
    EXPECT_NE(player->blockObj, first);
    EXPECT_EQ(rig.player->blockHolder->childCount(), 1);

    engine::GameObject* held = player->blockObj;
    player->SetEquippedBlock(nullptr);
    EXPECT_EQ(player->EquippedBlockType, BlockType::None);
    EXPECT_EQ(player->blockObj, held) << "the model in the hand stays";
    EXPECT_NE(dynamic_cast<BlockAir*>(player->GetEquippedBlock().get()), nullptr);
}

} // namespace

namespace {

// A question box over the world: clicks meant for it neither dig nor place behind it, and the
// player does not walk or turn; once it is answered, the same press digs.
TEST_F(BuildingTest, NothingBehindAQuestionBoxDigsPlacesOrMoves) {
    RuMessageBox& box = CreateMessageBoxPanel(engine_.scenes().activeScene());
    Slab(12);
    Fill(0, 13, 2);
    Rebuild();
    Put(StandingOn(12));
    RunFrames(2);
    AimAt({0.0f, 13.0f, 1.5f});
    RuMessageBox::Show("退出?", "确定要退出游戏嘛?", RuMsgBoxType::YES_NO);
    RunFrames(1);
    ASSERT_TRUE(RuMessageBox::IsShowingDialog());

    const glm::vec3 before = movement->transform().position();
    const glm::quat facing = movement->transform().rotation();
    Press("Dig");
    Press("Place");
    engine::Input::SetAxis("Vertical", 1.0f);
    engine::Input::SetAxis("Mouse X", 1.0f);
    RunFrames(20);
    engine::Input::SetAxis("Vertical", 0.0f);
    engine::Input::SetAxis("Mouse X", 0.0f);
    EXPECT_NE(dynamic_cast<BlockSand*>(At(0, 13, 2)), nullptr) << "dug behind the box";
    EXPECT_TRUE(Empty(0, 13, 1)) << "placed behind the box";
    EXPECT_LT(glm::distance(movement->transform().position(), before), 0.01f);
    EXPECT_NEAR(std::abs(glm::dot(movement->transform().rotation(), facing)), 1.0f, 1e-5f);

    box.ButtonNo->Press();
    RunFrames(1);
    AimAt({0.0f, 13.0f, 1.5f});
    Press("Dig");
    EXPECT_TRUE(Empty(0, 13, 2)) << "with the box gone the press digs";
}

} // namespace
