/*
 * Exercises physics through game objects and components: colliders must follow their object's
 * position, layer and active state, and controllers and rigid bodies must move theirs. The fixture
 * owns the engine, and RunFrames advances it by 0.02 seconds per frame, which gives Walker one
 * FixedUpdate in which to call Move. Chunk supplies a block floor with its top at 0.5, and Player
 * an object with a controller and a Walker whose walk velocity the tests set. Results are read
 * back through transforms, ray queries and the world's insertion and removal counts.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "physics/VoxelSoup.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <vector>

namespace {

using engine::BoxCollider;
using engine::CharacterController;
using engine::CollisionFlags;
using engine::ControllerColliderHit;
using engine::GameObject;
using engine::Layers;
using engine::MeshCollider;
using engine::Physics;
using engine::Rigidbody;

// Walks its controller the way the player does, once per physics step.
class Walker : public engine::Component {
public:
    // In units per second; FixedUpdate turns it into a displacement, so 2 becomes 0.04 per step.
    glm::vec3 walk{0.0f};
    float vertical = 0.0f;
    // Looked up in Start and used unchecked in FixedUpdate, so the object must already carry a
    // CharacterController by then.
    CharacterController* controller = nullptr;

    void Start() override { controller = gameObject().GetComponent<CharacterController>(); }
    void FixedUpdate() override {
        // Must match the frame length RunFrames passes, or the distances the tests expect no
        // longer hold.
        const float dt = 0.02f;
        if (controller->isGrounded())
            vertical = -10.0f;
        else
            vertical += Physics::gravity().y * 2.0f * dt;
        controller->Move((walk + glm::vec3(0.0f, vertical, 0.0f)) * dt);
    }
};

class PhysicsComponentTest : public ::testing::Test {
protected:
    // Layer settings are static and would otherwise carry over from one test to the next.
    void SetUp() override { Layers::Reset(); }
    void TearDown() override { Layers::Reset(); }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i)
            engine_.Frame(0.02f);
    }

    // A chunk-like object: its collider is set, then the object is moved into place, as a
    // template instantiated at a position is.
    GameObject* Chunk(glm::vec3 origin, std::vector<glm::ivec3> extra = {}) {
        GameObject* chunk = GameObject::Create("chunk");
        const auto soup = physics_test::Floor(0, 9, std::move(extra));
        chunk->AddComponent<MeshCollider>().SetMesh(soup.vertices, soup.indices);
        // Moving comes last on purpose: the collider already exists at the old place and has to
        // follow the transform.
        chunk->transform().SetPosition(origin);
        return chunk;
    }

    GameObject* Player(glm::vec3 position) {
        GameObject* player = GameObject::Create("player");
        player->transform().SetPosition(position);
        // Added before Walker, whose Start searches the same object for it. The height keeps its
        // default, which the expected heights below take to be 2.
        auto& controller = player->AddComponent<CharacterController>();
        controller.SetRadius(0.4f);
        controller.SetSkinWidth(0.05f);
        player->AddComponent<Walker>();
        return player;
    }

    engine::Engine engine_;
};

TEST_F(PhysicsComponentTest, RaysFindTheColliderWhereItsObjectIs) {
    GameObject* chunk = Chunk({10.0f, 0.0f, 20.0f});
    // This is the point (3.3, 4.2) of the chunk's own floor. The slight tilt shifts the ray by
    // only 0.045 in z over the 4.5 units down to the surface, so it stays on the same block.
    auto hit = Physics::Raycast({13.3f, 5.0f, 24.2f}, {0.0f, -1.0f, 0.01f}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->point.y, 0.5f);
    EXPECT_EQ(hit->normal, glm::vec3(0, 1, 0));
    EXPECT_EQ(hit->gameObject(), chunk);
    EXPECT_EQ(hit->collider, chunk->GetComponent<MeshCollider>());
    EXPECT_EQ(hit->rigidbody(), nullptr);
    // The same point without the chunk's offset: a hit here would mean the collider had stayed at
    // the origin.
    EXPECT_FALSE(Physics::Raycast({3.3f, 5.0f, 4.2f}, {0.0f, -1.0f, 0.0f}, 10.0f));

    chunk->transform().SetPosition({0.0f, 0.0f, 0.0f});
    RunFrames(1);
    EXPECT_TRUE(Physics::Raycast({3.3f, 5.0f, 4.2f}, {0.0f, -1.0f, 0.0f}, 10.0f));
    EXPECT_FALSE(Physics::Raycast({13.3f, 5.0f, 24.2f}, {0.0f, -1.0f, 0.0f}, 10.0f));
}

TEST_F(PhysicsComponentTest, DisabledInactiveAndDestroyedCollidersAreNotHit) {
    GameObject* chunk = Chunk({0.0f, 0.0f, 0.0f});
    const glm::vec3 from(3.3f, 5.0f, 4.2f), down(0.0f, -1.0f, 0.0f);
    ASSERT_TRUE(Physics::Raycast(from, down));
    chunk->GetComponent<MeshCollider>()->SetEnabled(false);
    // No frame is run between the switch and the ray, so enabling and disabling, like activating
    // below, must take effect at once.
    EXPECT_FALSE(Physics::Raycast(from, down));
    chunk->GetComponent<MeshCollider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(from, down));
    chunk->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(from, down));
    chunk->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(from, down));
    engine::Destroy(chunk);
    // Destroy, unlike the switches above, is given a frame before the result is checked.
    RunFrames(1);
    EXPECT_FALSE(Physics::Raycast(from, down));
}

// A new collider enters the broadphase once, and one made on an inactive object only when the
// object comes alive.
TEST_F(PhysicsComponentTest, EachColliderEntersTheBroadphaseOnceAndOnlyWhenActive) {
    auto& world = Physics::World();
    const auto floor = physics_test::Floor(0, 3);
    const std::vector<std::function<void(GameObject&)>> kinds = {
        [&](GameObject& o) {
            // The triangles are set together with the component, because a mesh collider without
            // any stays out of the broadphase and would not be counted.
            o.AddComponent<MeshCollider>().SetMesh(floor.vertices, floor.indices);
        },
        [](GameObject& o) { o.AddComponent<BoxCollider>(); },
        [](GameObject& o) { o.AddComponent<engine::CapsuleCollider>(); },
        [](GameObject& o) { o.AddComponent<CharacterController>(); },
    };
    for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
        SCOPED_TRACE(kind);
        // The counts are running totals that include earlier kinds, so only differences from here
        // are compared.
        const auto added = world.Insertions(), removed = world.Removals();
        GameObject* live = GameObject::Create("live");
        kinds[kind](*live);
        RunFrames(1);
        EXPECT_EQ(world.Insertions() - added, 1u);
        // A collider that was inserted, taken out and inserted again would look right to a query;
        // the counts reveal it.
        EXPECT_EQ(world.Removals() - removed, 0u);

        GameObject* asleep = GameObject::Create("asleep");
        // Deactivated before the collider is added, so that the component is created on an object
        // that is already asleep.
        asleep->SetActive(false);
        kinds[kind](*asleep);
        RunFrames(1);
        // Still the one insertion of the live object; the sleeping one adds the second only after
        // it is activated.
        EXPECT_EQ(world.Insertions() - added, 1u);
        asleep->SetActive(true);
        RunFrames(1);
        EXPECT_EQ(world.Insertions() - added, 2u);
        EXPECT_EQ(world.Removals() - removed, 0u);

        engine::Destroy(live);
        engine::Destroy(asleep);
        RunFrames(1);
        EXPECT_EQ(world.Removals() - removed, 2u);
    }
}

// A mesh collider without triangles (a chunk of air, or one whose mesh is still to come) is
// kept out of the broadphase until it gets some, and leaves it again when they are cleared;
// queries see the mesh throughout as they did.
TEST_F(PhysicsComponentTest, AMeshColliderIsInTheBroadphaseOnlyWhileItHasTriangles) {
    auto& world = Physics::World();
    const auto added = world.Insertions(), removed = world.Removals();
    GameObject* chunk = GameObject::Create("chunk");
    auto& collider = chunk->AddComponent<MeshCollider>();
    // Moving an empty collider and running a frame must not insert it either.
    chunk->transform().SetPosition({20.0f, 0.0f, 0.0f});
    RunFrames(1);
    EXPECT_EQ(world.Insertions() - added, 0u);
    const glm::vec3 from(23.3f, 5.0f, 4.2f), down(0.0f, -1.0f, 0.0f);
    EXPECT_FALSE(Physics::Raycast(from, down));

    const auto floor = physics_test::Floor(0, 9);
    collider.SetMesh(floor.vertices, floor.indices);
    // Checked without running a frame, so the insertion has to happen within SetMesh itself; the
    // removal by ClearMesh is tested the same way.
    EXPECT_EQ(world.Insertions() - added, 1u);
    const auto hit = Physics::Raycast(from, down);
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->point.y, 0.5f);
    EXPECT_EQ(hit->collider, &collider);

    collider.ClearMesh();
    EXPECT_EQ(world.Removals() - removed, 1u);
    EXPECT_FALSE(Physics::Raycast(from, down));
    collider.SetMesh(floor.vertices, floor.indices);
    EXPECT_TRUE(Physics::Raycast(from, down));
    // Moved while out of the broadphase, it is found where it now is.
    collider.ClearMesh();
    chunk->transform().SetPosition({40.0f, 0.0f, 0.0f});
    RunFrames(1);
    collider.SetMesh(floor.vertices, floor.indices);
    // The old place must be empty, or the collider came back with the position it had when it
    // left.
    EXPECT_FALSE(Physics::Raycast(from, down));
    EXPECT_TRUE(Physics::Raycast(from + glm::vec3(20.0f, 0.0f, 0.0f), down));
    // One insertion for each of the three SetMesh calls on an empty collider; the move in between
    // adds none.
    EXPECT_EQ(world.Insertions() - added, 3u);
}

TEST_F(PhysicsComponentTest, TheObjectLayerDecidesWhatMasksSee) {
    // GetMask looks layers up by name, so the name has to be registered before the mask is built.
    Layers::SetName(4, "Water");
    GameObject* chunk = Chunk({0.0f, 0.0f, 0.0f});
    // Set after the collider was created, so the change has to reach a body that already exists.
    chunk->SetLayer(4);
    const glm::vec3 from(3.3f, 5.0f, 4.2f), down(0.0f, -1.0f, 0.0f);
    EXPECT_FALSE(Physics::Raycast(from, down, 10.0f, Layers::Bit(0)));
    EXPECT_TRUE(Physics::Raycast(from, down, 10.0f, Layers::GetMask({"Water"})));
}

TEST_F(PhysicsComponentTest, AControllerFallsLandsAndMovesItsObject) {
    Chunk({0.0f, 0.0f, 0.0f});
    GameObject* player = Player({4.0f, 5.0f, 4.0f});
    RunFrames(60);
    auto* controller = player->GetComponent<CharacterController>();
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_EQ(controller->collisionFlags(), CollisionFlags::Below);
    // The centre rests 1 above the floor top at 0.5, with up to the skin width of 0.05 in between.
    EXPECT_NEAR(player->transform().position().y, 1.5f, 0.05f + 1e-3f);
    EXPECT_EQ(controller->velocity(), glm::vec3(0.0f));

    // A ray from above meets the capsule, which is a collider too.
    const auto hit = Physics::Raycast({4.0f, 5.0f, 4.0f}, {0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), player);
    EXPECT_NEAR(hit->point.y, player->transform().position().y + 1.0f, 1e-3f);

    // Teleporting the object moves the capsule with it.
    player->transform().SetPosition({7.0f, 1.6f, 7.0f});
    player->GetComponent<Walker>()->walk = {2.0f, 0.0f, 0.0f};
    RunFrames(10);
    // Ten steps of 0.04 units lead from 7.0 to 7.4; had the capsule stayed behind, the object
    // would have been drawn back to its old place.
    EXPECT_NEAR(player->transform().position().x, 7.4f, 0.02f);
    EXPECT_NEAR(controller->velocity().x, 2.0f, 1e-3f);

    controller->SetEnabled(false);
    EXPECT_EQ(controller->Move({1.0f, 0.0f, 0.0f}), CollisionFlags::None);
    // The hit is read without a check, which relies on the chunk's floor lying under the ray once
    // the capsule is gone.
    EXPECT_FALSE(Physics::Raycast({7.4f, 5.0f, 7.0f}, {0.0f, -1.0f, 0.0f})->gameObject() == player);
}

// The push of a walking character: an impulse of a tenth of its velocity at the contact.
void Push(const ControllerColliderHit& hit) {
    // Null for colliders without a rigid body, such as the floor the character walks on.
    Rigidbody* body = hit.rigidbody();
    if (body == nullptr || body->isKinematic)
        return;
    // At a walk of 3 units per second this is an impulse of up to 0.3 per reported hit, so the
    // push builds up over the steps. Applied at the contact point, it can also turn the body.
    body->AddForceAtPosition(hit.controller->velocity() * 0.1f, hit.point,
                             engine::ForceMode::Impulse);
}

TEST_F(PhysicsComponentTest, AWalkingControllerPushesLooseBodiesButNotKinematicOnes) {
    Chunk({0.0f, 0.0f, 0.0f});
    auto crate = [](glm::vec3 at, bool kinematic) {
        GameObject* object = GameObject::Create("crate");
        object->transform().SetPosition(at);
        // The collider takes full sizes here, not half sizes: the crate is one unit wide and rests
        // with its centre at 1.0.
        object->AddComponent<BoxCollider>(glm::vec3(1.0f));
        object->AddComponent<Rigidbody>().isKinematic = kinematic;
        return object;
    };
    // Starts 0.02 above its resting height and drops onto the floor. The two crates are 4 units
    // apart in z, so each player meets only its own.
    GameObject* loose = crate({4.0f, 1.02f, 2.0f}, false);
    GameObject* fixed = crate({4.0f, 1.02f, 6.0f}, true);
    GameObject* pusher = Player({2.0f, 1.6f, 2.0f});
    GameObject* blocked = Player({2.0f, 1.6f, 6.0f});
    for (GameObject* player : {pusher, blocked}) {
        player->GetComponent<CharacterController>()->onControllerColliderHit = Push;
        player->GetComponent<Walker>()->walk = {3.0f, 0.0f, 0.0f};
    }
    RunFrames(100);
    EXPECT_GT(loose->transform().position().x, 5.0f);
    EXPECT_NEAR(loose->transform().position().y, 1.0f, 0.05f) << "rests on the floor";
    // Compared exactly: the kinematic crate must neither be pushed nor fall the 0.02 units beneath
    // it.
    EXPECT_EQ(fixed->transform().position(), glm::vec3(4.0f, 1.02f, 6.0f));
    EXPECT_LT(blocked->transform().position().x, 3.5f - 0.4f + 1e-3f);
}

TEST_F(PhysicsComponentTest, ARigidBodyFallsOntoTheGroundAndStays) {
    Chunk({0.0f, 0.0f, 0.0f});
    GameObject* ball = GameObject::Create("ball");
    ball->transform().SetPosition({5.0f, 6.0f, 5.0f});
    ball->AddComponent<BoxCollider>(glm::vec3(0.5f));
    auto& body = ball->AddComponent<Rigidbody>();
    RunFrames(100);
    // The floor top at 0.5 plus half of the box's 0.5 size.
    EXPECT_NEAR(ball->transform().position().y, 0.75f, 0.02f);
    EXPECT_NEAR(body.velocity().y, 0.0f, 0.3f);
}

TEST_F(PhysicsComponentTest, TriggersDoNotStopControllersAndCanBeSkippedByQueries) {
    Chunk({0.0f, 0.0f, 0.0f});
    GameObject* zone = GameObject::Create("zone");
    zone->transform().SetPosition({5.0f, 1.5f, 2.0f});
    // The zone spans x 4.5 to 5.5, well inside the 5 units of the ray that starts at x = 1.
    zone->AddComponent<BoxCollider>(glm::vec3(1.0f, 2.0f, 4.0f)).SetTrigger(true);
    const glm::vec3 from(1.0f, 1.5f, 2.0f), east(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(Physics::Raycast(from, east, 5.0f)->gameObject(), zone);
    // The last argument leaves triggers out, so the same ray now finds nothing.
    EXPECT_FALSE(Physics::Raycast(from, east, 5.0f, Layers::kAll, true));
    // Created after the rays, because its capsule at x = 2 would stand in their way.
    GameObject* player = Player({2.0f, 1.6f, 2.0f});
    player->GetComponent<Walker>()->walk = {4.0f, 0.0f, 0.0f};
    RunFrames(60);
    // Sixty steps of 0.08 units lead to about 6.8, so 6.5 is reached only if the zone hardly slows
    // the walk.
    EXPECT_GT(player->transform().position().x, 6.5f);
}

} // namespace
