#pragma once

#include "engine/physics/Layers.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine::physics {

// A collision body of the world: one shape at one pose. Owned by its PhysicsWorld.
class Body;

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct WorldHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Body* body = nullptr;
};

struct SweepHit : WorldHit {
    // The touched face's own normal: a capsule resting on a block's edge touches it with a
    // leaning contact normal, while the face under it is flat.
    glm::vec3 surfaceNormal{0.0f};
};

struct QueryFilter {
    LayerMask layerMask = Layers::kAll;
    bool ignoreTriggers = false;
    const Body* ignore = nullptr;
};

// The collision world behind the engine's colliders: static meshes (chunks), boxes, spheres and
// upright capsules, with ray, sphere and body sweeps. Meshes are one-sided: rays and sweeps only
// meet the front of a triangle (clockwise seen from the front, left-handed).
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Indices come three per triangle. Triangles that name missing vertices or have no area are
    // left out (and logged). A body added disabled never enters the broadphase until enabled,
    // which spares an owner that enables it later an insertion and a removal; a mesh enters it
    // only while it has triangles.
    Body* AddMesh(std::span<const glm::vec3> vertices, std::span<const std::int32_t> indices,
                  const Pose& pose = {}, bool enabled = true);
    Body* AddBox(glm::vec3 halfExtents, const Pose& pose = {}, bool enabled = true);
    Body* AddSphere(float radius, const Pose& pose = {}, bool enabled = true);
    // Upright along the local y axis; `height` is the full height including both caps.
    Body* AddCapsule(float radius, float height, const Pose& pose = {}, bool enabled = true);
    void Remove(Body* body);

    void SetMesh(Body* body, std::span<const glm::vec3> vertices,
                 std::span<const std::int32_t> indices);
    // Bytes a mesh body's stored triangles hold.
    std::size_t MeshBytes(const Body* body) const;
    void SetBox(Body* body, glm::vec3 halfExtents);
    void SetSphere(Body* body, float radius);
    void SetCapsule(Body* body, float radius, float height);

    void SetPose(Body* body, const Pose& pose);
    Pose GetPose(const Body* body) const;
    void SetLayer(Body* body, int layer);
    int GetLayer(const Body* body) const;
    // A disabled body is invisible to every query.
    void SetEnabled(Body* body, bool enabled);
    bool IsEnabled(const Body* body) const;
    void SetTrigger(Body* body, bool trigger);
    bool IsTrigger(const Body* body) const;
    // Whatever the owner wants to find again from a hit (the engine puts its collider here).
    void SetOwner(Body* body, void* owner);
    void* GetOwner(const Body* body) const;

    // Back faces of meshes are skipped by rays unless this is set.
    void SetRaysHitBackfaces(bool hit) { raysHitBackfaces_ = hit; }

    std::optional<WorldHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                    const QueryFilter& filter = {}) const;
    // The nearest hit on each body the ray meets, nearest first.
    std::vector<WorldHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                     const QueryFilter& filter = {}) const;
    // Bodies the sphere already overlaps where it starts are not reported.
    std::optional<WorldHit> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                       float maxDistance, const QueryFilter& filter = {}) const;
    // Sweeps the body's own shape from `from` along `motion` against the solid bodies its layer
    // collides with (not triggers, not itself). Touching or overlapping at the start is a hit at
    // distance 0 unless the motion leads away. The hit normal faces the swept body.
    std::optional<SweepHit> SweepBody(const Body* body, const Pose& from, glm::vec3 motion) const;

    // Whether the body, put at `pose`, sinks deeper than `depth` into a solid body its layer
    // collides with.
    bool Penetrates(const Body* body, const Pose& pose, float depth) const;

    // The shortest way out of the deepest overlap of the body at `pose` with a solid body its
    // layer collides with; zero when there is none.
    glm::vec3 PenetrationPush(const Body* body, const Pose& pose) const;

    int BodyCount() const;
    // How many times bodies have entered and left the broadphase, for spotting churn.
    std::uint64_t Insertions() const;
    std::uint64_t Removals() const;

    struct Impl; // the Bullet side, private to the physics sources

private:
    std::unique_ptr<Impl> impl_;
    bool raysHitBackfaces_ = false;
};

} // namespace engine::physics
