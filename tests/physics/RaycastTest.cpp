/*
 * Checks ray queries of a PhysicsWorld on voxel meshes and boxes. Soups built from block cells go
 * in through AddMesh, rays are cast at them, and the answers are held against a brute-force search
 * over the same triangles or against face positions worked out by hand. Block faces lie at
 * half-integer coordinates, so hit points and normals are mostly compared exactly, without a
 * tolerance. A fixture with three walls covers RaycastAll and the filters, and the last tests
 * cover shared edges and replaced meshes.
 */
#include "engine/physics/PhysicsWorld.h"
#include "physics/VoxelSoup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

namespace {

using engine::Layers;
using engine::physics::Body;
using engine::physics::PhysicsWorld;
using engine::physics::Pose;
using engine::physics::QueryFilter;
using physics_test::Soup;

// Blocks in a 10 x 6 x 10 box at negative and positive coordinates, with holes, so that rays
// meet faces on every side.
Soup Terrain() {
    // BuildSoup also asks about cells one step outside the box, so the predicate must answer false
    // there; otherwise the outer faces would be left out.
    return physics_test::BuildSoup({-5, 0, -5}, {4, 5, 4}, [](glm::ivec3 c) {
        if (c.x < -5 || c.x > 4 || c.z < -5 || c.z > 4 || c.y < 0 || c.y > 5)
            return false;
        // The mask gives 0 to 3 for negative sums as well, so columns top out at y = 1 to 4. At x
        // = -5, z = -5 the sum is -50, masked to 2, and the top cell is y = 3. The column at x =
        // 0, z = 0 is an open shaft.
        return c.y <= 1 + ((c.x * 7 + c.z * 3) & 3) && !(c.x == 0 && c.z == 0);
    });
}

// Nearest front-face hit distance by testing every triangle, or a negative number.
float BruteForceDistance(const Soup& soup, glm::vec3 offset, glm::vec3 from, glm::vec3 direction,
                         float maxDistance) {
    float best = -1.0f;
    for (std::size_t i = 0; i < soup.indices.size(); i += 3) {
        const glm::vec3 a = soup.vertices[soup.indices[i]] + offset;
        const glm::vec3 b = soup.vertices[soup.indices[i + 1]] + offset;
        const glm::vec3 c = soup.vertices[soup.indices[i + 2]] + offset;
        const glm::vec3 n = glm::cross(b - a, c - a);
        const float facing = glm::dot(n, direction);
        // The soup's winding makes n point out of the block, so a front face has a negative dot
        // product. Skipping zero as well keeps parallel rays out of the division below.
        if (facing >= 0)
            continue;
        // Solves n · (from + direction * t - a) = 0. The result is a distance only if direction
        // has unit length, which the caller must see to.
        const float t = glm::dot(n, a - from) / facing;
        if (t < 0 || t > maxDistance || (best >= 0 && t >= best))
            continue;
        const glm::vec3 p = from + direction * t;
        // Points exactly on an edge count as inside, so a ray cannot slip between the two
        // triangles of a quad.
        if (glm::dot(glm::cross(b - a, p - a), n) < 0 ||
            glm::dot(glm::cross(c - b, p - b), n) < 0 || glm::dot(glm::cross(a - c, p - c), n) < 0)
            continue;
        best = t;
    }
    return best;
}

TEST(Raycast, HitsOnBlockFacesLieExactlyOnTheFaceWithTheAxisNormal) {
    PhysicsWorld world;
    const Soup soup = Terrain();
    // Chunk-like placement: the mesh is local to an origin away from zero.
    const glm::vec3 origin(-20.0f, 0.0f, 30.0f);
    world.AddMesh(soup.vertices, soup.indices, Pose{origin});

    int hits = 0;
    for (int i = 0; i < 800; ++i) {
        // Deterministic spread of rays from above, aimed down and sideways.
        const float a = static_cast<float>(i) * 0.7548777f, b = static_cast<float>(i) * 0.5698403f;
        // Starts spread over -7 to 7 around the origin, wider than the terrain, so some rays can
        // miss. Height 9 is above the highest top at 4.5.
        const glm::vec3 from = origin + glm::vec3(std::fmod(a * 13.0f, 14.0f) - 7.0f, 9.0f,
                                                  std::fmod(b * 17.0f, 14.0f) - 7.0f);
        const glm::vec3 direction(std::sin(a * 5.0f), -0.4f - std::fmod(b, 1.0f),
                                  std::cos(b * 7.0f));
        const auto hit = world.Raycast(from, direction, 30.0f);
        // Only the brute-force search gets a normalised direction. Raycast gets the raw one and
        // must still report its distance in world units.
        const float expected =
            BruteForceDistance(soup, origin, from, glm::normalize(direction), 30.0f);
        ASSERT_EQ(hit.has_value(), expected >= 0) << "ray " << i;
        if (!hit)
            continue;
        ++hits;
        ASSERT_NEAR(hit->distance, expected, 1e-4f);
        int axis = -1;
        for (int k = 0; k < 3; ++k) {
            // Exact comparison on purpose: a normal that is off by rounding leaves axis at -1 and
            // fails the assertion below.
            if (std::abs(hit->normal[k]) == 1.0f)
                axis = k;
        }
        ASSERT_GE(axis, 0) << "normal is not an exact axis";
        for (int k = 0; k < 3; ++k) {
            if (k != axis) {
                ASSERT_EQ(hit->normal[k], 0.0f);
            }
        }
        const float v = hit->point[axis];
        // The origin is a whole number on each axis, so faces stay at halves. trunc rounds towards
        // zero, hence both signs: -24.5 leaves -0.5 and 4.5 leaves 0.5.
        const float frac = v - std::trunc(v);
        ASSERT_TRUE(frac == 0.5f || frac == -0.5f) << "coordinate " << v << " on axis " << axis;
        EXPECT_LT(glm::dot(hit->normal, direction), 0.0f);
    }
    // Without this, a run in which nearly every ray misses would pass while checking almost
    // nothing.
    EXPECT_GT(hits, 200);
}

TEST(Raycast, FaceHitsAtPositiveAndNegativeCoordinates) {
    PhysicsWorld world;
    const Soup soup = Terrain();
    world.AddMesh(soup.vertices, soup.indices);
    const struct {
        glm::vec3 from, direction, normal;
        int axis;
        float expected;
    } cases[] = {
        {{-4.3f, 20.0f, -4.6f}, {0.1f, -1.0f, 0.05f}, {0, 1, 0}, 1, -1.0f},
        {{3.2f, 20.0f, 3.4f}, {0.02f, -1.0f, -0.03f}, {0, 1, 0}, 1, 0.0f},
        {{-9.0f, 0.1f, -2.2f}, {1.0f, 0.01f, 0.02f}, {-1, 0, 0}, 0, -5.5f},
        {{9.0f, 0.3f, 1.7f}, {-1.0f, 0.02f, 0.0f}, {1, 0, 0}, 0, 4.5f},
        {{1.1f, 0.2f, -9.0f}, {0.0f, 0.0f, 1.0f}, {0, 0, -1}, 2, -5.5f},
        {{-0.2f, 0.1f, 9.0f}, {0.01f, 0.0f, -1.0f}, {0, 0, 1}, 2, 4.5f},
    };
    for (const auto& c : cases) {
        const auto hit = world.Raycast(c.from, c.direction, 50.0f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->normal, c.normal);
        if (c.axis != 1) {
            EXPECT_EQ(hit->point[c.axis], c.expected);
        } else {
            // The height of a top face depends on the column the slanted ray comes down on, so
            // only the half is checked. The first ray lands on cell x = -3, z = -4, whose top is
            // at 4.5.
            EXPECT_EQ(hit->point.y - std::trunc(hit->point.y), 0.5f);
        }
    }
}

TEST(Raycast, TopFaceOfASingleBlockAtNegativeCoordinates) {
    PhysicsWorld world;
    const Soup soup = physics_test::BuildSoup(
        {-8, -3, -8}, {-6, -1, -6}, [](glm::ivec3 c) { return c == glm::ivec3(-7, -2, -7); });
    world.AddMesh(soup.vertices, soup.indices);
    const auto hit = world.Raycast({-7.2f, 3.0f, -6.9f}, {0.013f, -1.0f, 0.021f}, 10.0f);
    ASSERT_TRUE(hit);
    // The block's centre is at y = -2, so its top is at -1.5; likewise its -x face is at -7 - 0.5
    // = -7.5.
    EXPECT_EQ(hit->point.y, -1.5f);
    EXPECT_EQ(hit->normal, glm::vec3(0, 1, 0));
    const auto side = world.Raycast({-9.0f, -1.9f, -7.1f}, {1.0f, 0.05f, 0.0f}, 10.0f);
    ASSERT_TRUE(side);
    EXPECT_EQ(side->point.x, -7.5f);
    EXPECT_EQ(side->normal, glm::vec3(-1, 0, 0));
}

TEST(Raycast, BoxFacesAreExactToo) {
    PhysicsWorld world;
    world.AddBox({0.5f, 0.5f, 0.5f}, Pose{{-3.0f, 2.0f, 7.0f}});
    const auto hit = world.Raycast({-3.1f, 6.0f, 7.2f}, {0.01f, -1.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(hit);
    // The box size is given as half extents: centre 2 plus 0.5.
    EXPECT_EQ(hit->point.y, 2.5f);
    EXPECT_EQ(hit->normal, glm::vec3(0, 1, 0));
}

TEST(Raycast, MissesBackFacesAndRespectsMaxDistance) {
    PhysicsWorld world;
    const Soup soup = physics_test::Floor(-2, 2);
    world.AddMesh(soup.vertices, soup.indices);
    // From inside the floor slab upward: only back faces are on the way.
    EXPECT_FALSE(world.Raycast({0.2f, 0.0f, 0.1f}, {0, 1, 0}, 10.0f));
    // The floor's top is at 0.5, which is 2.5 below the start, so 2.4 falls short and 2.6 reaches
    // it.
    EXPECT_FALSE(world.Raycast({0.2f, 3.0f, 0.1f}, {0, -1, 0}, 2.4f));
    const auto hit = world.Raycast({0.2f, 3.0f, 0.1f}, {0, -1, 0}, 2.6f);
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->distance, 2.5f);
    world.SetRaysHitBackfaces(true);
    const auto back = world.Raycast({0.2f, 0.0f, 0.1f}, {0, 1, 0}, 10.0f);
    ASSERT_TRUE(back);
    // The top face is met from below, and the reported normal is turned to face the ray.
    EXPECT_EQ(back->normal, glm::vec3(0, -1, 0));
}

// Walls are indexed by rising x, and the middle one is alone on the NoWalk layer. Layer names are
// state shared beyond the fixture, so they are reset both before and after each test to keep name
// 3 from leaking.
class RaycastAllTest : public ::testing::Test {
protected:
    void SetUp() override {
        Layers::Reset();
        Layers::SetName(3, "NoWalk");
        // Three walls across the x axis at x = 2, 5 and 8, each its own body.
        for (int i = 0; i < 3; ++i) {
            const float x = 2.0f + 3.0f * static_cast<float>(i);
            walls[i] = world.AddBox({0.5f, 2.0f, 2.0f}, Pose{{x, 0.0f, 0.0f}});
        }
        world.SetLayer(walls[1], 3);
    }
    void TearDown() override { Layers::Reset(); }

    PhysicsWorld world;
    Body* walls[3] = {};
};

TEST_F(RaycastAllTest, ReportsOneHitPerBodyNearestFirst) {
    // Added far to near, so the order cannot come from insertion.
    const auto hits = world.RaycastAll({20.0f, 0.1f, 0.1f}, {-1, 0, 0}, 30.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].body, walls[2]);
    EXPECT_EQ(hits[1].body, walls[1]);
    EXPECT_EQ(hits[2].body, walls[0]);
    // The nearest wall is centred at x = 8 with half width 0.5, so its face is at 8.5 and 20 - 8.5
    // = 11.5. For the farthest it is 20 - 2.5 = 17.5.
    EXPECT_FLOAT_EQ(hits[0].distance, 11.5f);
    EXPECT_FLOAT_EQ(hits[2].distance, 17.5f);
}

// The steps build on each other: trigger and enabled flags set on a wall stay in force for the
// queries that follow, so their order matters.
TEST_F(RaycastAllTest, LayerMaskTriggersAndDisabledBodiesFilterHits) {
    const glm::vec3 from(0.0f, 0.1f, 0.1f), right(1, 0, 0);
    QueryFilter noWalkOnly{Layers::GetMask({"NoWalk"})};
    auto hits = world.RaycastAll(from, right, 30.0f, noWalkOnly);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].body, walls[1]);

    QueryFilter allButNoWalk{Layers::kAll & ~Layers::Bit(3)};
    EXPECT_EQ(world.RaycastAll(from, right, 30.0f, allButNoWalk).size(), 2u);

    world.SetTrigger(walls[0], true);
    QueryFilter solidOnly;
    solidOnly.ignoreTriggers = true;
    auto nearest = world.Raycast(from, right, 30.0f, solidOnly);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->body, walls[1]);
    EXPECT_EQ(world.Raycast(from, right, 30.0f)->body, walls[0]) << "triggers are hit by default";

    world.SetEnabled(walls[0], false);
    world.SetEnabled(walls[1], false);
    nearest = world.Raycast(from, right, 30.0f);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->body, walls[2]);
    world.SetEnabled(walls[1], true);
    // walls[0] is still disabled here, which makes walls[1] the nearest. That is why ignoring it
    // below leaves walls[2].
    EXPECT_EQ(world.Raycast(from, right, 30.0f)->body, walls[1]);

    QueryFilter skipSelf;
    skipSelf.ignore = walls[1];
    EXPECT_EQ(world.Raycast(from, right, 30.0f, skipSelf)->body, walls[2]);
}

TEST(RaycastAll, ARayAlongAQuadDiagonalHitsTheMeshOnce) {
    PhysicsWorld world;
    const Soup soup = physics_test::Floor(-2, 2);
    world.AddMesh(soup.vertices, soup.indices);
    // Straight down onto the shared diagonal of the top quad of block (0, 0, 0).
    const auto hits = world.RaycastAll({0.1f, 5.0f, 0.1f}, {0, -1, 0}, 10.0f);
    // The point x = z = 0.1 lies on the edge shared by both triangles of the quad, yet the body
    // may be reported only once. The slab's underside faces away from the ray and adds no hit.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].point.y, 0.5f);
}

TEST(Raycast, ReplacedMeshAnswersWithTheNewTriangles) {
    PhysicsWorld world;
    Soup soup = physics_test::Floor(0, 3);
    Body* chunk = world.AddMesh(soup.vertices, soup.indices);
    EXPECT_EQ(world.Raycast({1.0f, 5.0f, 1.0f}, {0, -1, 0}, 10.0f)->point.y, 0.5f);
    soup = physics_test::Floor(0, 3, {{1, 1, 1}});
    // The body stays the same and only its triangles change. The extra block at y = 1 raises the
    // top under the ray from 0.5 to 1.5, so an answer from the old mesh would show.
    world.SetMesh(chunk, soup.vertices, soup.indices);
    EXPECT_EQ(world.Raycast({1.0f, 5.0f, 1.0f}, {0, -1, 0}, 10.0f)->point.y, 1.5f);
    // Empty lists are valid input and leave a body that no ray hits.
    world.SetMesh(chunk, {}, {});
    EXPECT_FALSE(world.Raycast({1.0f, 5.0f, 1.0f}, {0, -1, 0}, 10.0f));
}

} // namespace
