/*
 * Runs the complete player against colliders built from chunks, to check starting, saving,
 * stepping up, climbing, jumping, pushing and the rescue from below the world. A typical test lays
 * blocks and rebuilds so that the colliders match them, places the player with Put, lets a few
 * frames settle it, then holds an axis or button while more frames run. An axis keeps its value
 * until it is set again, so the loops release it between cases. Results are read from the position
 * and from the movement component's public fields.
 */
#include "PlayerFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "persistence/Serialization.h"

#include <vector>

// Walking, stepping up, ladders and the two rescues on real chunk colliders.

TEST_F(PlayerTest, ANewWorldStartsHighAtTheStartAndWaitsThereForItsGround) {
    // The fixture's chunks cover -10 to 9 on both axes, so z = 10 lies just outside them and the
    // player has nothing loaded beneath it.
    EXPECT_EQ(At(), glm::vec3(0.0f, 100.0f, 10.0f));
    RunFrames(30);
    EXPECT_EQ(At(), glm::vec3(0.0f, 100.0f, 10.0f)) << "no chunk below yet: no fall";
    world->CreateChunk(0, 0, 10);
    for (int x = 0; x < 10; ++x)
        for (int z = 10; z < 20; ++z)
            Fill(x, 1, z);
    Rebuild();
    RunFrames(60);
    EXPECT_LT(At().y, 90.0f) << "the ground exists now: the player falls";
}

TEST_F(PlayerTest, ASavedPositionIsWhereThePlayerStartsAndSaveWritesItBack) {
    Serialization::SavePlayerPos(*world, 3.5f, 12.0f, -4.0f);
    // Start reads the saved position, so the save has to come first. No frame runs before the
    // check, which lets it compare exactly.
    player->Start(); // as when the game scene is entered again
    EXPECT_EQ(At(), glm::vec3(3.5f, 12.0f, -4.0f));
    Put({1.25f, 20.0f, 2.5f});
    player->Save();
    EXPECT_EQ(Serialization::GetPlayerPos(*world), glm::vec3(1.25f, 20.0f, 2.5f));
}

TEST_F(PlayerTest, PushingIntoAOneBlockStepClimbsItButATwoBlockWallIsNotJumped) {
    struct Case {
        int wallHeight;
        bool climbs;
    };
    // The player stands at 15.1 on the ground, whose top is at 14.5. One block raises the top to
    // 15.5, so climbing must take the player above 16.1; before two blocks it must stay under
    // 15.3.
    for (Case c : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.wallHeight);
        Ground(kLand);
        for (int y = kLand + 1; y <= kLand + c.wallHeight; ++y)
            for (int z = 2; z < 5; ++z)
                Fill(0, y, z);
        Rebuild();
        Put({0.0f, Standing(kLandSurface), 0.3f});
        RunFrames(5);
        engine::Input::SetAxis("Vertical", 1.0f);
        bool jumped = false;
        float highest = At().y;
        for (int frame = 0; frame < 60; ++frame) {
            RunFrames(1);
            // The jumping flag is cleared on landing, which can happen within the 60 frames, so it
            // is sampled after every frame and remembered. The highest point is gathered the same
            // way.
            jumped = jumped || movement->jumping;
            highest = std::max(highest, At().y);
        }
        engine::Input::SetAxis("Vertical", 0.0f);
        EXPECT_EQ(jumped, c.climbs);
        if (c.climbs)
            EXPECT_GT(highest, Standing(kLandSurface + 1.0f)) << "clears the step";
        else
            EXPECT_LT(highest, Standing(kLandSurface) + 0.2f) << "stays at the foot of the wall";
        // Both layers are cleared whichever height was built, so the next case starts from flat
        // ground.
        for (int y = kLand + 1; y <= kLand + 2; ++y)
            for (int z = 2; z < 5; ++z)
                world->SetBlock(0, y, z, nullptr);
        Rebuild();
    }
}

// A ladder six blocks high in the column (0, 1) against a wall on its north side.
class LadderTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Ground(kLand);
        for (int y = kLand + 1; y <= kLand + 8; ++y)
            Fill(0, y, 2);
        Rebuild();
        // The ladder pieces are objects of their own, not blocks in a chunk, so Rebuild does not
        // cover them and the physics needs another sync after they are placed. They fill heights
        // 15 to 20, while the wall behind goes on to 22.
        for (int y = kLand + 1; y <= kLand + 6; ++y)
            ShapedBlockTemplates::Ladder(nullptr)->transform().SetPosition({0.0f, y, 1.0f});
        engine::Physics::SyncTransforms();
    }
    // Height gained over half a second with the stick at `push`, from `from` where the player
    // has settled first.
    float Climb(glm::vec3 from, float push) {
        Put(from);
        RunFrames(5);
        const float start = At().y;
        engine::Input::SetAxis("Vertical", push);
        // 25 frames make the half second, 0.02 seconds a frame.
        RunFrames(25);
        engine::Input::SetAxis("Vertical", 0.0f);
        return At().y - start;
    }
};

TEST_F(LadderTest, HalfAPushWalksInAFullPushClimbsAndInTheAirThePushMovesUpOrDown) {
    struct Case {
        const char* what;
        glm::vec3 from;
        float push;
        float minRise;
        float maxRise;
    };
    // On the ground the player walks up from short of the ladder; in the air it hangs facing it.
    const glm::vec3 ground{0.0f, Standing(kLandSurface), 0.3f};
    // This is a height of 18 on a ladder that spans 14.5 to 20.5. A rise or drop of up to 2 ends
    // between 16 and 20, so neither the ladder's top nor the ground, where the player stands at
    // 15.1, cuts the measurement short.
    const glm::vec3 air{0.0f, kLandSurface + 3.5f, 0.75f};
    const Case cases[] = {
        {"half a push on the ground walks in", ground, 0.5f, -0.1f, 0.1f},
        {"a full push on the ground climbs", ground, 1.0f, 1.0f, 3.0f},
        {"forward in the air climbs", air, 0.6f, 1.0f, 2.0f},
        {"back in the air climbs down", air, -0.6f, -2.0f, -1.0f},
        {"no push in the air hangs still", air, 0.0f, -0.001f, 0.001f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float rise = Climb(c.from, c.push);
        EXPECT_GE(rise, c.minRise);
        EXPECT_LE(rise, c.maxRise);
    }
}

// A rise near zero, as the table above expects for half a push, would also fit a player that does
// not move at all. Here z has to grow from 0.3 past 0.5, with the ladder still in front.
TEST_F(LadderTest, HalfAPushOnTheGroundStillMovesTowardTheLadder) {
    Put({0.0f, Standing(kLandSurface), 0.3f});
    RunFrames(2);
    engine::Input::SetAxis("Vertical", 0.5f);
    RunFrames(10);
    EXPECT_GT(At().z, 0.5f);
    EXPECT_TRUE(movement->FacingLadder());
}

TEST_F(PlayerTest, FallingOutOfTheWorldLandsFiftyHighThreeNorth) {
    Put({3.0f, -0.2f, 4.0f});
    RunFrames(1);
    // The rescue keeps x, sets the height to 50 and adds 3 to z: 4 + 3 = 7. The exact match after
    // one frame shows that no fall is added in the same frame.
    EXPECT_EQ(At(), glm::vec3(3.0f, 50.0f, 7.0f));
}

TEST_F(PlayerTest, WalkingSpeedIsFiveAndTheGroundJumpReachesAboutOneAndAQuarter) {
    Ground(kLand);
    Put({0.0f, Standing(kLandSurface), -5.0f});
    RunFrames(5);
    engine::Input::SetAxis("Vertical", 1.0f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(movement->moveRequestSpeed, 5.0f);
    engine::Input::SetAxis("Vertical", 0.0f);
    RunFrames(2);
    // The height is taken after the walk has stopped, so the gain measured below belongs to the
    // jump alone.
    const float start = At().y;
    engine::Input::SetButton("Jump", true);
    RunFrames(1);
    // The button is down for a single frame, so holding it cannot start a second jump on landing
    // and the jumping flag can be checked at the end.
    engine::Input::SetButton("Jump", false);
    float highest = start;
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames(1);
        highest = std::max(highest, At().y);
    }
    EXPECT_NEAR(highest - start, 1.25f, 0.1f);
    EXPECT_FALSE(movement->jumping) << "cleared on landing";
}

TEST_F(PlayerTest, WalkingIntoALooseBoxPushesIt) {
    Ground(kLand);
    engine::GameObject* crate = engine::GameObject::Create("Crate");
    crate->transform().SetPosition({0.0f, kLandSurface + 0.5f, 1.2f});
    crate->AddComponent<engine::BoxCollider>(glm::vec3(0.8f));
    auto& body = crate->AddComponent<engine::Rigidbody>();
    // Without gravity the crate gets no motion from falling or settling, so speed along z comes
    // from the player walking north into it.
    body.useGravity = false;
    Put({0.0f, Standing(kLandSurface), 0.0f});
    RunFrames(3);
    engine::Input::SetAxis("Vertical", 1.0f);
    RunFrames(15);
    EXPECT_GT(body.velocity().z, 0.01f);
}

TEST_F(PlayerTest, BlocksReadThePlayersHeadingAndPositionFromTheMovementComponent) {
    Put({2.0f, 30.0f, -3.0f}, 250.0f);
    // Blocks ask these static accessors and not the player itself. The heading comes back as the
    // 250 that was set, not as -110.
    EXPECT_NEAR(Facing::PlayerHeading(), 250.0f, 1e-3f);
    EXPECT_EQ(PlayerLocator::PlayerPosition(), glm::vec3(2.0f, 30.0f, -3.0f));
    EXPECT_EQ(RuFirstPersonController::Instance, movement);
    EXPECT_EQ(PlayerController::PlayerCont, player);
    EXPECT_EQ(player->GetInputController(), rig.input);
    // The camera hangs below the holder, as the VR look needs: the holder's counter turn has to
    // sit between body and camera.
    EXPECT_EQ(rig.camera->transform().parent(), &movement->camHolder->transform());
    EXPECT_EQ(rig.camera->transform().localPosition(), glm::vec3(0.0f, 0.8f, 0.0f));
}
