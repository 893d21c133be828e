/*
 * Checks sphere casts against tilted planes, where contact normal, stopping distance and contact
 * point follow from trigonometry, and against a block floor with a capsule around the start. The
 * second test changes the floor's flags step by step, so its casts depend on their order.
 */
#include "engine/physics/PhysicsWorld.h"
#include "physics/VoxelSoup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

namespace {

using engine::physics::PhysicsWorld;
using engine::physics::Pose;

// A plane rising towards +x at `degrees`, through the origin, facing up.
std::vector<glm::vec3> Ramp(float degrees) {
    // The quad reaches 5 units either side of the origin, so its edges sit at plus and minus this
    // height.
    const float rise = std::tan(glm::radians(degrees)) * 5.0f;
    return {{-5, -rise, -5}, {-5, -rise, 5}, {5, rise, 5}, {5, rise, -5}};
}
const std::vector<std::int32_t> kQuad = {0, 1, 2, 0, 2, 3};

TEST(SphereCast, OntoASlopeReportsTheSlopeNormal) {
    for (float degrees : {20.0f, 35.0f, 50.0f}) {
        PhysicsWorld world;
        world.AddMesh(Ramp(degrees), kQuad);
        const auto hit = world.SphereCast({0.5f, 4.0f, 0.3f}, 0.4f, {0, -1, 0}, 10.0f);
        ASSERT_TRUE(hit) << degrees;
        const float a = glm::radians(degrees);
        const glm::vec3 expected(-std::sin(a), std::cos(a), 0.0f);
        EXPECT_NEAR(glm::dot(hit->normal, expected), 1.0f, 1e-4f) << degrees;
        // The centre stops one radius from the plane.
        const glm::vec3 centre = glm::vec3(0.5f, 4.0f, 0.3f) - glm::vec3(0, hit->distance, 0);
        // The cast goes straight down, so distance is the drop in y. At 35 degrees the centre
        // stops at 0.5 * tan + 0.4 / cos = 0.838, a drop of about 3.162.
        EXPECT_NEAR(glm::dot(centre, expected), 0.4f, 2e-3f) << degrees;
        EXPECT_NEAR(glm::dot(hit->point, expected), 0.0f, 2e-3f) << degrees;
    }
}

TEST(SphereCast, SkipsWhatItStartsInAndHonoursItsFilters) {
    PhysicsWorld world;
    const auto soup = physics_test::Floor(-3, 3);
    auto* floor = world.AddMesh(soup.vertices, soup.indices);
    auto* self = world.AddCapsule(0.4f, 2.0f, Pose{{0.0f, 1.55f, 0.0f}});
    // Down from inside the capsule: the capsule is not reported, the floor is.
    auto hit = world.SphereCast({0.0f, 1.55f, 0.0f}, 0.4f, {0, -1, 0}, 1.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, floor);
    // Start height less the floor's top at 0.5 and the radius: 0.65, which is why 0.6 below finds
    // nothing.
    EXPECT_NEAR(hit->distance, 1.55f - 0.5f - 0.4f, 2e-3f);
    // Too short to reach.
    EXPECT_FALSE(world.SphereCast({0.0f, 1.55f, 0.0f}, 0.4f, {0, -1, 0}, 0.6f));

    world.SetTrigger(floor, true);
    engine::physics::QueryFilter solid;
    solid.ignoreTriggers = true;
    EXPECT_FALSE(world.SphereCast({0.0f, 1.55f, 0.0f}, 0.4f, {0, -1, 0}, 1.0f, solid));
    // Cleared first, so that the miss below can come only from the floor being disabled.
    world.SetTrigger(floor, false);
    world.SetEnabled(floor, false);
    EXPECT_FALSE(world.SphereCast({0.0f, 1.55f, 0.0f}, 0.4f, {0, -1, 0}, 1.0f));
    (void)self;
}

} // namespace
