#pragma once

#include "engine/physics/Layers.h"
#include "engine/physics/RayHit.h"

#include <glm/vec3.hpp>
#include <limits>
#include <optional>
#include <vector>

namespace engine {

class Collider;

namespace physics {
class PhysicsWorld;
}

// The static queries over every enabled collider of the running game.
//
// Collider poses follow their objects' transforms: all colliders are brought up to date once
// per frame (at the first query or move of the frame), colliders added or enabled since are
// brought up to date at the next query, and character controllers and rigid bodies keep their
// own poses current. Code that moves a collider's object and queries in the same frame calls
// SyncTransforms first.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static glm::vec3 gravity();
    static void SetGravity(glm::vec3 gravity);

    static std::optional<RayHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                         float maxDistance = kInfinity,
                                         LayerMask layerMask = Layers::kAll,
                                         bool ignoreTriggers = false);
    // Every collider the ray meets, each once with its nearest hit, nearest first.
    static std::vector<RayHit> RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                          float maxDistance = kInfinity,
                                          LayerMask layerMask = Layers::kAll,
                                          bool ignoreTriggers = false);
    // Colliders the sphere overlaps where it starts are not reported.
    static std::optional<RayHit> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                            float maxDistance = kInfinity,
                                            LayerMask layerMask = Layers::kAll,
                                            bool ignoreTriggers = false);

    static void SyncTransforms();

    // For the engine's physics components.
    static physics::PhysicsWorld& World();
    // Brings the world up to date before a character or body moves.
    static void PrepareMove();

private:
    friend class Collider;
    static void Register(Collider* collider);
    static void Unregister(Collider* collider);
    static void MarkPending(Collider* collider);
};

} // namespace engine
