/*
 * Checks a capsule character motor against small scenes of unit blocks, boxes and ramps: landing,
 * steps, walls, ceilings, slopes, layers, overlap and contacts. A test fills the fixture's world
 * first, then builds a motor in it and drives it with Walk, one fixed time step per call. Walk
 * chooses the vertical speed from the grounded state the previous Move left, and keeps that speed
 * in the fixture, so two motors in one test share it. Expected numbers follow from blocks centred
 * on whole coordinates: the floor top is at 0.5, and a block at x = 3 has its near face at 2.5.
 */
#include "engine/physics/CharacterMotor.h"

#include "physics/VoxelSoup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

namespace {

using engine::CollisionFlags;
using engine::HasFlag;
using engine::Layers;
using engine::physics::CharacterMotor;
using engine::physics::CharacterShape;
using engine::physics::PhysicsWorld;
using engine::physics::Pose;
using engine::physics::QueryFilter;

// Fifty steps make one second, so a walk at 5 units per second asks for 0.1 units per step.
constexpr float kStep = 0.02f;
constexpr glm::vec3 kGravity{0.0f, -9.81f, 0.0f};

// The player's capsule: feet at the position's y minus 1.
CharacterShape PlayerShape() {
    CharacterShape shape;
    shape.radius = 0.4f;
    // Feet and the ceiling test take half of this height as 1, so they must change along with it.
    shape.height = 2.0f;
    shape.stepOffset = 0.3f;
    shape.skinWidth = 0.05f;
    return shape;
}

float Feet(const CharacterMotor& motor) {
    return motor.position().y - 1.0f;
}

class CharacterMotorTest : public ::testing::Test {
protected:
    // Layer names and ignored pairs are static state, so they are cleared on both sides of a test
    // to keep them from leaking into the next.
    void SetUp() override { Layers::Reset(); }
    void TearDown() override { Layers::Reset(); }

    void Ground(std::vector<glm::ivec3> extra = {}) {
        const auto soup = physics_test::Floor(-8, 8, std::move(extra));
        world.AddMesh(soup.vertices, soup.indices);
    }

    // The walking law of the player: gravity while airborne, a small push down while grounded.
    CollisionFlags Walk(CharacterMotor& motor, glm::vec3 horizontal, bool jump = false) {
        // A jump asked for in the air is ignored, because only a grounded step reads the flag. A
        // jump starts at 7 and loses 0.3924 per step, which lifts the capsule about 1.32 units:
        // enough for one block.
        if (motor.isGrounded())
            vertical = jump ? 7.0f : -10.0f;
        else
            vertical += kGravity.y * 2.0f * kStep;
        // Move takes a displacement, not a velocity, so the sum is scaled by the step; standing
        // still on the ground still asks for 0.2 units downwards.
        return motor.Move((horizontal + glm::vec3(0, vertical, 0)) * kStep, kStep);
    }

    // Brings a capsule placed just above the floor down onto it.
    static void Settle(CharacterMotor& motor) {
        // From the usual start at y = 1.6 the feet are 0.1 above the floor, so 0.2 down is enough
        // to touch it. It bypasses Walk and leaves the vertical speed alone.
        motor.Move({0.0f, -0.2f, 0.0f}, kStep);
        ASSERT_TRUE(motor.isGrounded());
    }

    PhysicsWorld world;
    float vertical = 0.0f;
};

TEST_F(CharacterMotorTest, FallsLandsOnTheBlockTopWithinTheSkinAndStaysStill) {
    Ground();
    CharacterMotor motor(world, PlayerShape(), {0.3f, 4.0f, 0.2f});
    int steps = 0;
    // The fall of about 2.5 units takes some 25 steps; the cap only ends the loop if the motor
    // fails to land.
    while (!motor.isGrounded() && steps < 200) {
        Walk(motor, {});
        ++steps;
    }
    ASSERT_TRUE(motor.isGrounded());
    EXPECT_TRUE(HasFlag(motor.collisionFlags(), CollisionFlags::Below));
    EXPECT_GE(Feet(motor), 0.5f);
    EXPECT_LE(Feet(motor), 0.5f + PlayerShape().skinWidth + 1e-4f);

    const glm::vec3 rest = motor.position();
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(Walk(motor, {}), CollisionFlags::Below);
        // Compared exactly, since even a tiny drift per step under the constant downward push
        // would add up during a long stand.
        ASSERT_EQ(motor.position(), rest) << "step " << i;
    }
    // Walk still asks for 10 units per second downwards, so this expects the velocity to reflect
    // the movement achieved and not the one requested.
    EXPECT_EQ(motor.velocity(), glm::vec3(0.0f));
}

TEST_F(CharacterMotorTest, StepOffsetClimbsLowLedgesButNotABlock) {
    // A 0.25 high slab: a box body on the floor.
    Ground({{3, 1, -8},
            {3, 1, -7},
            {3, 1, -6},
            {3, 1, -5},
            {3, 1, -4},
            {3, 1, -3},
            {3, 1, -2},
            {3, 1, -1},
            {3, 1, 0},
            {3, 1, 1},
            {3, 1, 2},
            {3, 1, 3}});
    // The first argument holds half sizes: the slab spans y 0.5 to 0.75 and x -6 to -2. Its 0.25
    // rise is within the 0.3 step offset, while the wall's rise of 1 is not.
    world.AddBox({2.0f, 0.125f, 2.0f}, Pose{{-4.0f, 0.625f, 0.0f}});
    CharacterMotor motor(world, PlayerShape(), {-7.0f, 1.6f, 0.0f});
    for (int i = 0; i < 150; ++i)
        Walk(motor, {5.0f, 0.0f, 0.0f});
    // Walked over the slab (top 0.75) and off it again, and is now stopped by the block wall.
    EXPECT_GT(motor.position().x, 1.5f);
    // The wall's face at 2.5 less the radius. The walk asks for 15 units and needs about 9, so the
    // last steps press against the wall and the flags below describe that contact.
    EXPECT_LT(motor.position().x, 2.5f - 0.4f + 0.001f);
    EXPECT_NEAR(Feet(motor), 0.5f, 0.06f);
    EXPECT_TRUE(HasFlag(motor.collisionFlags(), CollisionFlags::Sides));
    EXPECT_TRUE(motor.isGrounded());
}

// The auto-jump of the player: a ray ahead near the feet hits, a ray ahead at head height
// does not: a one-block step is taken by jumping.
TEST_F(CharacterMotorTest, AOneBlockStepIsClimbedByTheAutoJump) {
    std::vector<glm::ivec3> step;
    for (int x = 3; x <= 8; ++x)
        for (int z = -1; z <= 1; ++z)
            step.push_back({x, 1, z});
    Ground(step);
    CharacterMotor motor(world, PlayerShape(), {0.0f, 1.6f, 0.0f});
    const glm::vec3 forward(1, 0, 0);
    QueryFilter filter;
    // The lower ray starts inside the player's own capsule, which must not count as an obstacle.
    filter.ignore = motor.body();
    bool jumped = false;
    for (int i = 0; i < 60; ++i) {
        bool jump = false;
        if (motor.isGrounded()) {
            const glm::vec3 p = motor.position();
            // With the centre near 1.55 the rays run at about 1.35 and 2.75, below and above the
            // block's top at 1.5. A length of 0.7 reaches 0.3 beyond the capsule's side, so the
            // jump begins from about x = 1.8.
            jump = world.Raycast(p - glm::vec3(0, 0.2f, 0), forward, 0.7f, filter) &&
                   !world.Raycast(p + glm::vec3(0, 1.2f, 0), forward, 0.7f, filter);
        }
        // Remembered across steps, because the flag is worked out afresh in each one.
        jumped |= jump;
        Walk(motor, forward * 5.0f, jump);
    }
    ASSERT_LT(motor.position().x, 8.0f);
    EXPECT_TRUE(jumped);
    EXPECT_TRUE(motor.isGrounded());
    EXPECT_NEAR(Feet(motor), 1.5f, 0.06f);
    EXPECT_GT(motor.position().x, 3.0f);
}

TEST_F(CharacterMotorTest, WithoutAJumpABlockStopsTheWalk) {
    Ground({{3, 1, 0}, {3, 1, 1}, {3, 1, -1}});
    CharacterMotor motor(world, PlayerShape(), {0.0f, 1.6f, 0.0f});
    for (int i = 0; i < 100; ++i)
        Walk(motor, {5.0f, 0.0f, 0.0f});
    EXPECT_NEAR(Feet(motor), 0.5f, 0.06f);
    EXPECT_LE(motor.position().x, 2.5f - 0.4f);
    EXPECT_GT(motor.position().x, 2.5f - 0.4f - 0.1f);
    EXPECT_TRUE(HasFlag(motor.collisionFlags(), CollisionFlags::Sides));
    EXPECT_TRUE(HasFlag(motor.collisionFlags(), CollisionFlags::Below));
}

TEST_F(CharacterMotorTest, WalkingIntoAWallAtAnAngleSlidesAlongIt) {
    std::vector<glm::ivec3> wall;
    for (int z = -8; z <= 8; ++z)
        for (int y = 1; y <= 3; ++y)
            wall.push_back({3, y, z});
    Ground(wall);
    CharacterMotor motor(world, PlayerShape(), {0.0f, 1.6f, -5.0f});
    const glm::vec3 diagonal = glm::normalize(glm::vec3(1, 0, 1)) * 5.0f;
    for (int i = 0; i < 100; ++i)
        Walk(motor, diagonal);
    EXPECT_LE(motor.position().x, 2.5f - 0.4f);
    EXPECT_GT(motor.position().x, 2.0f);
    // Two seconds at 5 / sqrt(2) along the wall, less the time to reach it.
    EXPECT_GT(motor.position().z, -5.0f + 4.5f);
    EXPECT_TRUE(HasFlag(motor.collisionFlags(), CollisionFlags::Sides));
    // Sliding should lose only the part of the speed that points into the wall: 5 / sqrt(2), about
    // 3.54, remains.
    EXPECT_GT(glm::length(motor.velocity()), 3.0f);
}

TEST_F(CharacterMotorTest, FifteenUnitsPerSecondNeverPassesAOneBlockWall) {
    std::vector<glm::ivec3> wall;
    for (int z = -8; z <= 8; ++z)
        for (int y = 1; y <= 3; ++y)
            wall.push_back({0, y, z});
    Ground(wall);
    for (int angle = -80; angle <= 80; angle += 10) {
        // At 15 units per second a step covers 0.3 units. The wall is one unit thick, from -0.5 to
        // 0.5, so the centre must stay at or below -0.9.
        CharacterMotor motor(world, PlayerShape(), {-4.0f, 1.56f, 0.0f});
        const float a = glm::radians(static_cast<float>(angle));
        const glm::vec3 run = glm::vec3(std::cos(a), 0.0f, std::sin(a)) * 15.0f;
        // Until it runs off the end of the wall; at the steepest angles that is soon.
        for (int i = 0; i < 150 && std::abs(motor.position().z) < 7.0f; ++i) {
            Walk(motor, run);
            ASSERT_LE(motor.position().x, -0.5f - 0.4f) << "angle " << angle << " step " << i;
        }
    }
}

TEST_F(CharacterMotorTest, ACeilingStopsAJumpAndReportsAbove) {
    std::vector<glm::ivec3> roof;
    for (int z = -2; z <= 2; ++z)
        for (int x = -2; x <= 2; ++x)
            roof.push_back({x, 4, z});
    Ground(roof);
    CharacterMotor motor(world, PlayerShape(), {0.0f, 1.6f, 0.0f});
    // The motor must be grounded first, or Walk would ignore the jump asked for in the first step.
    Settle(motor);
    bool above = false;
    // The head starts near 2.55 under a roof at 3.5, and a free jump would rise further than that
    // 0.95 gap. The flag is collected over the steps because it belongs to the single Move that
    // hits.
    for (int i = 0; i < 30; ++i)
        above |= HasFlag(Walk(motor, {}, i == 0), CollisionFlags::Above);
    EXPECT_TRUE(above);
    EXPECT_LE(motor.position().y + 1.0f, 3.5f);
}

TEST_F(CharacterMotorTest, SlopesSteeperThanTheLimitStopTheWalk) {
    Ground();
    // Ramps rising towards +x from the floor top (y = 0.5), 30 and 60 degrees, side by side.
    for (const auto& [degrees, z] : {std::pair{30.0f, -3.0f}, std::pair{60.0f, 3.0f}}) {
        const float rise = std::tan(glm::radians(degrees)) * 4.0f;
        const glm::vec3 v[] = {
            {1, 0.5f, z - 2}, {1, 0.5f, z + 2}, {5, 0.5f + rise, z + 2}, {5, 0.5f + rise, z - 2}};
        // Clockwise from above-left, so the ramp faces up and back.
        const std::vector<glm::vec3> vertices(std::begin(v), std::end(v));
        const std::vector<std::int32_t> indices = {0, 1, 2, 0, 2, 3};
        world.AddMesh(vertices, indices);
    }
    CharacterMotor gentle(world, PlayerShape(), {-2.0f, 1.6f, -3.0f});
    CharacterMotor steep(world, PlayerShape(), {-2.0f, 1.6f, 3.0f});
    for (int i = 0; i < 60; ++i) {
        Walk(gentle, {5.0f, 0.0f, 0.0f});
    }
    // The first walk leaves its own vertical speed behind, and the second motor has not moved yet.
    vertical = 0.0f;
    for (int i = 0; i < 60; ++i)
        Walk(steep, {5.0f, 0.0f, 0.0f});
    EXPECT_GT(gentle.position().x, 3.0f);
    EXPECT_GT(Feet(gentle), 1.3f);
    EXPECT_LT(steep.position().x, 1.5f);
    EXPECT_LT(Feet(steep), 0.9f);
}

TEST_F(CharacterMotorTest, TheLayerMatrixLetsTheCapsulePassANoWalkLayer) {
    Layers::SetName(5, "NoWalk");
    Layers::SetName(6, "Player");
    // Only this pair is ignored; the player's layer still collides with the floor.
    Layers::IgnoreCollision(5, 6);
    Ground();
    auto* plants = world.AddBox({0.5f, 1.0f, 3.0f}, Pose{{2.0f, 1.5f, 0.0f}});
    world.SetLayer(plants, 5);
    CharacterMotor motor(world, PlayerShape(), {0.0f, 1.6f, 0.0f});
    world.SetLayer(motor.body(), 6);
    for (int i = 0; i < 60; ++i)
        Walk(motor, {5.0f, 0.0f, 0.0f});
    EXPECT_GT(motor.position().x, 4.0f);
    // Ignoring the pair affects the capsule's movement, not an unfiltered ray. The motor is past x
    // = 4 by now, so the box's face at 1.5 is the nearest hit.
    const auto hit = world.Raycast({0.0f, 1.6f, 0.0f}, {1, 0, 0}, 5.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, plants);
}

TEST_F(CharacterMotorTest, ACapsuleOverlappingABlockIsPushedOut) {
    Ground();
    CharacterMotor motor(world, PlayerShape(), {0.0f, 1.6f, 0.0f});
    Settle(motor);
    // A block put into the capsule's side, as placing next to the player may.
    auto* block = world.AddBox({0.5f, 0.5f, 0.5f}, Pose{{0.7f, 1.0f, 0.0f}});
    for (int i = 0; i < 5; ++i)
        Walk(motor, {1.0f, 0.0f, 0.0f});
    EXPECT_FALSE(world.Penetrates(motor.body(), world.GetPose(motor.body()), 1e-3f));
    EXPECT_LE(motor.position().x, 0.2f - 0.4f + 1e-3f);
    EXPECT_TRUE(motor.isGrounded());
    (void)block;

    // Teleported half into the floor: it comes out on top.
    motor.SetPosition({3.0f, 0.9f, 3.0f});
    Walk(motor, {});
    EXPECT_GE(Feet(motor), 0.5f - 1e-3f);
    EXPECT_FALSE(world.Penetrates(motor.body(), world.GetPose(motor.body()), 1e-3f));
}

TEST_F(CharacterMotorTest, ContactsNameTheBodyTouched) {
    Ground();
    auto* crate = world.AddBox({0.5f, 0.5f, 0.5f}, Pose{{2.0f, 1.0f, 0.0f}});
    CharacterMotor motor(world, PlayerShape(), {0.0f, 1.6f, 0.0f});
    bool touched = false;
    for (int i = 0; i < 40 && !touched; ++i) {
        Walk(motor, {5.0f, 0.0f, 0.0f});
        for (const auto& contact : motor.contacts())
            if (contact.body == crate) {
                touched = true;
                EXPECT_NEAR(contact.normal.x, -1.0f, 1e-3f);
                EXPECT_NEAR(contact.point.x, 1.5f, 1e-2f);
                // The requested movement also has a downward part, so a purely horizontal
                // direction shows that the contact reports the sideways part by itself.
                EXPECT_EQ(contact.moveDirection, glm::vec3(1, 0, 0));
            }
    }
    EXPECT_TRUE(touched);
}

} // namespace
