#include "engine/physics/bullet/SweepTests.h"
#include "physics/VoxelSoup.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

using namespace engine::physics;

int Height(int x, int z) {
    return ((x * 3 + z * 5) / 4 & 3) + (x > 4 ? 2 : 0);
}

bool SameResult(const SweepResult& a, const SweepResult& b) {
    return a.fraction == b.fraction && a.normal == b.normal && a.point == b.point &&
           a.surfaceNormal == b.surfaceNormal;
}

// Spheres and capsules skip the triangles they stay clear of; every sweep must come out bit
// for bit as when Bullet casts them all: resting on the ground, stepping up and down, walking
// into walls, tilted, from near and far, with and without a better hit already found.
TEST(MeshSweep, SkippingTrianglesOutOfReachChangesNoResult) {
    const auto soup = physics_test::BuildSoup({-6, -1, -6}, {8, 6, 8}, [](glm::ivec3 c) {
        return c.x >= -6 && c.x <= 8 && c.z >= -6 && c.z <= 8 && c.y >= -1 &&
               c.y <= Height(c.x, c.z);
    });
    Body body;
    body.kind = ShapeKind::Mesh;
    body.shape = std::make_unique<CellMeshShape>();
    ASSERT_EQ(body.mesh()->Build(soup.vertices, soup.indices), 0);
    body.object.setCollisionShape(body.shape.get());
    const btVector3 offset(16, 0, -32); // a chunk's origin
    body.object.setWorldTransform(btTransform(btQuaternion::getIdentity(), offset));

    btCapsuleShape capsule(0.3f, 1.0f);
    btSphereShape sphere(0.4f);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int hits = 0;
    constexpr int kSweeps = 600;
    for (int i = 0; i < kSweeps; ++i) {
        const bool isCapsule = i % 2 == 0;
        const btConvexShape* shape =
            isCapsule ? static_cast<const btConvexShape*>(&capsule) : &sphere;
        const float x = -5 + 12 * unit(random), z = -5 + 12 * unit(random);
        const int top = Height(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(z)));
        // Lowest point from touching the ground to a block above it.
        const float bottom = isCapsule ? 0.8f : 0.4f;
        const float gap = i % 5 == 0 ? unit(random) : 0.05f * unit(random);
        const btVector3 start(x, static_cast<float>(top) + 0.5f + bottom + gap, z);
        btVector3 motion;
        switch (i % 4) {
        case 0: // falling or settling
            motion = {0, -(0.02f + 1.5f * unit(random)), 0};
            break;
        case 1: // walking
            motion = {unit(random) - 0.5f, 0, unit(random) - 0.5f};
            break;
        case 2: // stepping up
            motion = {0, 0.3f * unit(random) + 0.01f, 0};
            break;
        default: // anything
            motion = {2 * unit(random) - 1, 2 * unit(random) - 1, 2 * unit(random) - 1};
        }
        const btQuaternion turn = i % 7 == 0
                                      ? btQuaternion(btVector3(1, 0, 1).normalized(), unit(random))
                                      : btQuaternion::getIdentity();
        ConvexSweep sweep{shape, btTransform(turn, start + offset),
                          btTransform(turn, start + offset + motion), i % 3 != 0};
        SweepResult skipping, casting;
        if (i % 6 == 1)
            skipping.fraction = casting.fraction = 0.4f; // a nearer body already hit
        ConvexSweep everything = sweep;
        everything.skipCertainMisses = false;
        const bool found = SweepTestBody(body, sweep, skipping);
        ASSERT_EQ(found, SweepTestBody(body, everything, casting)) << "sweep " << i;
        EXPECT_TRUE(SameResult(skipping, casting)) << "sweep " << i;
        hits += found;
    }
    EXPECT_GT(hits, kSweeps / 3);
}

// A query passes over a sphere or capsule it starts deep inside without Bullet's cast; from
// inside, at the surface or outside, every result must be as Bullet's own.
TEST(ConvexSweep, AQueryStartingDeepInsideARoundedBodyFindsWhatBulletFinds) {
    btCapsuleShape standing(0.3f, 1.8f);
    btSphereShape ball(0.5f);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int hits = 0, skipped = 0;
    constexpr int kQueries = 400;
    for (int i = 0; i < kQueries; ++i) {
        Body body;
        body.kind = i % 2 ? ShapeKind::Capsule : ShapeKind::Sphere;
        body.shape = std::make_unique<btCapsuleShape>(0.4f, 2.0f);
        if (i % 2 == 0)
            body.shape = std::make_unique<btSphereShape>(0.6f);
        body.object.setCollisionShape(body.shape.get());
        const btQuaternion lean = i % 5 == 0 ? btQuaternion(btVector3(0, 0, 1), 0.7f * unit(random))
                                             : btQuaternion::getIdentity();
        body.object.setWorldTransform(btTransform(lean, {1, 2, 3}));
        const btConvexShape* shape = i % 3 ? static_cast<const btConvexShape*>(&ball) : &standing;
        // From the middle of the body out to well beyond it.
        const btVector3 start =
            btVector3(1, 2, 3) +
            btVector3(unit(random) - 0.5f, 3 * unit(random) - 1.5f, unit(random) - 0.5f) *
                (3 * unit(random));
        // Some aim through the body's middle.
        const btVector3 motion = i % 4 == 0 ? (btVector3(1, 2, 3) - start) * 2
                                            : btVector3(2 * unit(random) - 1, 4 * unit(random) - 2,
                                                        2 * unit(random) - 1);
        ConvexSweep query{shape, btTransform(btQuaternion::getIdentity(), start),
                          btTransform(btQuaternion::getIdentity(), start + motion), false};
        ConvexSweep cast = query;
        cast.skipCertainMisses = false;
        SweepResult skipping, casting;
        const bool found = SweepTestBody(body, query, skipping);
        ASSERT_EQ(found, SweepTestBody(body, cast, casting)) << "query " << i;
        EXPECT_TRUE(SameResult(skipping, casting)) << "query " << i;
        hits += found;
        skipped += (start - btVector3(1, 2, 3)).length() < 0.3f;
    }
    EXPECT_GT(hits, kQueries / 10);
    EXPECT_GT(skipped, kQueries / 10);
}

// The same sweep again gives what it gave, until anything it depends on changes: the mesh is
// rebuilt (in the same shape object), moved, or the swept shape changes size in place.
TEST(MeshSweep, ARepeatedSweepAnswersAsBeforeUntilTheMeshOrShapeChanges) {
    const auto low = physics_test::Floor(-3, 3);
    const auto high = physics_test::BuildSoup({-3, 0, -3}, {3, 1, 3}, [](glm::ivec3 c) {
        return c.x >= -3 && c.x <= 3 && c.z >= -3 && c.z <= 3 && c.y >= 0 && c.y <= 1;
    });
    Body body;
    body.kind = ShapeKind::Mesh;
    body.shape = std::make_unique<CellMeshShape>();
    ASSERT_EQ(body.mesh()->Build(low.vertices, low.indices), 0);
    body.object.setCollisionShape(body.shape.get());
    body.object.setWorldTransform(btTransform::getIdentity());
    btCapsuleShape capsule(0.3f, 1.0f);
    const ConvexSweep fall{&capsule, btTransform(btQuaternion::getIdentity(), {0.2f, 4, 0.1f}),
                           btTransform(btQuaternion::getIdentity(), {0.2f, -4, 0.1f})};
    auto fraction = [&] {
        SweepResult result;
        EXPECT_TRUE(SweepTestBody(body, fall, result));
        return result.fraction;
    };
    // The capsule's lowest point, 0.8 below its centre, lands on the top at 0.5, then 1.5.
    const float onLow = fraction();
    EXPECT_NEAR(onLow, (4.0f - 1.3f) / 8, 1e-3f);
    EXPECT_EQ(fraction(), onLow);
    ASSERT_EQ(body.mesh()->Build(high.vertices, high.indices), 0);
    const float onHigh = fraction();
    EXPECT_NEAR(onHigh, (4.0f - 2.3f) / 8, 1e-3f);
    body.object.setWorldTransform(btTransform(btQuaternion::getIdentity(), {0, -1, 0}));
    EXPECT_EQ(fraction(), onLow);
    capsule.setImplicitShapeDimensions({0.3f, 1.0f, 0.3f}); // half the height between the caps
    EXPECT_NEAR(fraction(), (4.0f - 1.8f) / 8, 1e-3f);
}

} // namespace
