/*
 * Lets a single dragon live on the player's test world and watches how it wanders, hops, swims,
 * turns to the player, leaves droppings and is ridden. Each test lays the ground, places the
 * player and the dragon, sets the fields that decide its state, and then runs frames of 0.02 s.
 * Outcomes are read from its position, its timers and the parameters and state of its animator.
 */
#include "blocks/BlockPoop.h"
#include "creatures/CreatureFixture.h"
#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

namespace {

// A dragon on the player's test world, the player far away in a corner unless a test brings
// it near. The rest-or-walk decision is put off, so a test chooses the state itself.
class DragonBehaviourTest : public CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        // A fixed seed makes the random choices, such as the time to the next dropping, the same
        // on every run.
        engine::Random::InitState(7);
    }
    // The fields are set after AddDragon has run the dragon's first frame, so its start cannot
    // overwrite them. The target rotation equals the heading, so there is no turn to finish first,
    // and 1e9 seconds between decisions is longer than any test runs.
    RuDragonController& Wanderer(glm::vec3 at, float heading = 0.0f) {
        RuDragonController& dragon = AddDragon(at);
        dragon.transform().SetEulerAngles({0.0f, heading, 0.0f});
        dragon.targetRotation = {0.0f, heading, 0.0f};
        dragon.startPos = at;
        dragon.distanceToWalk = 30.0f;
        dragon.timeSinceIdleWalkSwitch = 0.0f;
        dragon.timeBetweenIdleWalk = 1e9f;
        return dragon;
    }
    void PlayerFarAway() { Put({-9.0f, Standing(kLandSurface), -9.0f}); }
    // Drops the height, so that settling onto the ground does not count as walking.
    static glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }
};

TEST_F(DragonBehaviourTest, WithNoGroundBelowItNeitherMovesNorFalls) {
    Ground(kLand);
    PlayerFarAway();
    const glm::vec3 at{5.0f, 30.0f, 25.0f}; // over no loaded chunk
    RuDragonController& dragon = Wanderer(at);
    RunFrames(100);
    // Compared exactly: after two seconds not even a small drift is allowed.
    EXPECT_EQ(dragon.transform().position(), at);
    EXPECT_FALSE(dragon.fall());
}

TEST_F(DragonBehaviourTest, AWallAheadMakesItHopAndTheThirdHopTurnsItAway) {
    Ground(kLand);
    // The wall is three blocks high and stands three units ahead of the dragon, which walks along
    // +z, so a hop cannot carry it over.
    for (int x = 2; x <= 8; ++x)
        for (int y = kLand + 1; y <= kLand + 3; ++y)
            Fill(x, y, -4);
    Rebuild();
    PlayerFarAway();
    RuDragonController& dragon = Wanderer({5.0f, DragonStanding(kLandSurface), -7.0f});
    float highest = dragon.transform().position().y;
    int jumpsBeforeTurning = -1;
    for (int frame = 0; frame < 600 && jumpsBeforeTurning < 0; ++frame) {
        // Read before the frame, because the frame that picks the new heading may also change the
        // counter.
        const int jumps = dragon.jumps;
        RunFrames(1);
        highest = std::max(highest, dragon.transform().position().y);
        if (dragon.targetRotation.y != 0.0f)
            jumpsBeforeTurning = jumps;
    }
    EXPECT_GT(highest, DragonStanding(kLandSurface) + 0.5f) << "it hopped";
    // A value of -1 would mean that 600 frames, 12 seconds, passed without a turn.
    EXPECT_EQ(jumpsBeforeTurning, 3) << "a new heading after the third hop";
    EXPECT_LT(dragon.transform().position().z, -4.5f) << "it never got through";
}

TEST_F(DragonBehaviourTest, OverWaterItFloatsJustBelowTheSurfaceAndSwims) {
    Ground(2);
    Put({-9.0f, Standing(2.5f), -9.0f});
    RuDragonController& dragon = Wanderer({5.0f, 10.0f, -2.0f});
    // Due after 0.05 s, while the test runs for 3 s. A dropping starts the timer again, so a timer
    // still above this value shows that none fell.
    dragon.currentPoopTime = 0.05f;
    RunFrames(150);
    EXPECT_GT(dragon.timeSinceLastPoop, dragon.currentPoopTime)
        << "afloat, a due dropping waits for ground under the feet";
    const float y = dragon.transform().position().y;
    EXPECT_LE(y, 9.9f);
    EXPECT_GE(y, 9.85f);
    EXPECT_TRUE(dragon.swim());
    EXPECT_TRUE(dragon.ponyAnim->GetBool("Swim"));
    EXPECT_FLOAT_EQ(dragon.ponyAnim->GetFloat("Vertical"), 5.6f);
    EXPECT_EQ(dragon.ponyAnim->currentStateName(), "Swim");
}

TEST_F(DragonBehaviourTest, NearThePlayerItStandsAndTurnsToFaceAndFarAwayItRests) {
    Ground(kLand);
    // The dragon starts out facing north, so it has to turn a quarter circle before its forward
    // vector points along +x.
    Put({6.0f, Standing(kLandSurface), 0.0f}); // due east
    const glm::vec3 at{0.0f, DragonStanding(kLandSurface), 0.0f};
    RuDragonController& dragon = Wanderer(at);
    RunFrames(150);
    EXPECT_TRUE(dragon.ponyAnim->GetBool("Stand"));
    EXPECT_EQ(dragon.ponyAnim->currentStateName(), "Idle");
    EXPECT_NEAR(dragon.transform().forward().x, 1.0f, 0.01f) << "it faces the player";
    EXPECT_LT(glm::distance(Flat(dragon.transform().position()), Flat(at)), 0.01f)
        << "it never walks toward the player";

    // The corner is about 12.7 units away, far enough for the dragon to stop facing the player. It
    // must then rest and not take up its 30 units of walking.
    PlayerFarAway();
    RunFrames(200);
    EXPECT_TRUE(dragon.isIdle) << "it rests until its next decision";
    EXPECT_LT(glm::distance(Flat(dragon.transform().position()), Flat(at)), 0.01f);
    EXPECT_FLOAT_EQ(dragon.ponyAnim->GetFloat("Vertical"), 0.0f);
}

TEST_F(DragonBehaviourTest, ItReachesAHeadingThatReadsBackAHairOffAndWalks) {
    Ground(kLand);
    PlayerFarAway();
    const glm::vec3 at{0.0f, DragonStanding(kLandSurface), 2.0f};
    // The heading is 0.00005 degrees short of its target. If reaching it needed exact equality,
    // the dragon could keep turning and never set off.
    RuDragonController& dragon = Wanderer(at, 89.99995f);
    dragon.targetRotation.y = 90.0f;
    RunFrames(30);
    EXPECT_GT(dragon.updates, 0);
    EXPECT_GT(dragon.transform().position().x, at.x + 2.0f) << "it walks east";
    EXPECT_EQ(dragon.ponyAnim->currentStateName(), "Walk");
}

TEST_F(DragonBehaviourTest, DroppingsFallOnlyWhileWanderingOnTopOfTheBlockBelow) {
    Ground(kLand);
    PlayerFarAway();
    const glm::vec3 at{3.0f, DragonStanding(kLandSurface), 3.0f};
    RuDragonController& dragon = Wanderer(at);
    // The dropping is due almost at once, so in each half of the test only the dragon's state
    // decides whether it falls.
    dragon.currentPoopTime = 0.05f;
    const int above = kLand + 1;
    auto droppingHere = [&] {
        return dynamic_cast<BlockPoop*>(world->GetBlock(3, above, 3).get());
    };

    dragon.isIdle = true; // resting
    RunFrames(50);
    EXPECT_EQ(droppingHere(), nullptr);

    // Wandering, but turning on the spot so that the dropping lands where it started.
    dragon.isIdle = false;
    // Half a turn at a speed of 0.01 cannot finish in ten frames, and the dragon does not walk
    // until it has turned, so it stays over block (3, 3).
    dragon.targetRotation.y = 180.0f;
    dragon.rotationSpeed = 0.01f;
    RunFrames(10);
    EXPECT_NE(droppingHere(), nullptr) << "on top of the block it stands on";
    // Ten frames alone add 0.2 s, so a smaller value shows that the timer was set back. The next
    // wait is then drawn from 100 to 300 seconds.
    EXPECT_LT(dragon.timeSinceLastPoop, 0.2f) << "the timer started again";
    EXPECT_GE(dragon.currentPoopTime, 100.0f);
    EXPECT_LE(dragon.currentPoopTime, 300.0f);
}

TEST_F(DragonBehaviourTest, RiddenItFollowsTheCameraWithoutColliderAndBreathesFireOnTheButton) {
    Ground(kLand);
    Put({0.0f, Standing(kLandSurface), 0.0f});
    RuDragonController& dragon = AddDragon({2.0f, DragonStanding(kLandSurface), 2.0f});
    player->MountUp(&dragon);
    EXPECT_FALSE(dragon.controller->isActiveAndEnabled());
    EXPECT_TRUE(dragon.ponyAnim->GetBool("Fly")) << "a flying kind";
    EXPECT_TRUE(dragon.FlyingParticles->isPlaying());

    // The player moves for the 20 frames, so a dragon that did not follow the camera would be left
    // behind its offset.
    engine::Input::SetAxis("Vertical", 1.0f);
    engine::Input::SetButton("Fire", true);
    RunFrames(20);
    const engine::Transform& camera = rig.camera->transform();
    EXPECT_LT(glm::distance(dragon.transform().position(),
                            camera.TransformPoint(RuDragonController::riddenOffset)),
              1e-4f);
    EXPECT_TRUE(dragon.fire->isPlaying());
    engine::Input::SetButton("Fire", false);
    RunFrames(1);
    EXPECT_FALSE(dragon.fire->isPlaying());

    engine::Input::SetAxis("Vertical", 0.0f);
    player->Dismount();
    // No frame runs after Dismount, so the collider, the parent, the animation and the particles
    // must all be restored by the call itself.
    EXPECT_TRUE(dragon.controller->isActiveAndEnabled());
    EXPECT_EQ(dragon.transform().parent(), nullptr);
    EXPECT_FALSE(dragon.ponyAnim->GetBool("Fly"));
    EXPECT_FALSE(dragon.FlyingParticles->isPlaying());
}

} // namespace
