/*
 * Holds the one physics world and the list of its colliders, and answers ray and sphere queries
 * over them. A query first calls UpToDate, which syncs the active colliders once per frame and
 * after that just the pending ones. The world reports bodies; ToRayHit turns them into colliders
 * through the owner pointer that Collider::Adopt stored.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine {
namespace {

struct PhysicsState {
    physics::PhysicsWorld world;
    std::vector<Collider*> colliders;
    std::vector<Collider*> pending; // added or enabled since the last full sync
    // No frame has been synced yet; -1 differs from every count from 0 up, so the first query does
    // a full sync.
    std::int64_t syncedFrame = -1;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
};

// Never destroyed: colliders of scenes torn down at exit may still remove their bodies.
PhysicsState& State() {
    static PhysicsState* state = new PhysicsState();
    return *state;
}

void UpToDate() {
    PhysicsState& state = State();
    if (state.syncedFrame != Time::frameCount()) {
        Physics::SyncTransforms();
        return;
    }
    // A collider disabled again since it was queued is skipped and dropped with the rest; enabling
    // it later queues it anew.
    for (Collider* collider : state.pending)
        if (collider->isActiveAndEnabled())
            collider->SyncPose();
    state.pending.clear();
}

RayHit ToRayHit(const physics::WorldHit& hit) {
    // Adopt stored the owner as a Collider*, so casting back from void* to that same type is
    // exact.
    auto* collider = static_cast<Collider*>(State().world.GetOwner(hit.body));
    return {hit.point, hit.normal, hit.distance, collider};
}

physics::QueryFilter Filter(LayerMask layerMask, bool ignoreTriggers) {
    physics::QueryFilter filter;
    filter.layerMask = layerMask;
    filter.ignoreTriggers = ignoreTriggers;
    return filter;
}

} // namespace

GameObject* RayHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}
Transform* RayHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}
Rigidbody* RayHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

glm::vec3 Physics::gravity() {
    return State().gravity;
}
void Physics::SetGravity(glm::vec3 gravity) {
    State().gravity = gravity;
}
physics::PhysicsWorld& Physics::World() {
    return State().world;
}

void Physics::SyncTransforms() {
    PhysicsState& state = State();
    for (Collider* collider : state.colliders)
        if (collider->isActiveAndEnabled())
            collider->SyncPose();
    // The pending colliders are in the full list as well, so they have just been handled.
    state.pending.clear();
    state.syncedFrame = Time::frameCount();
}

std::optional<RayHit> Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                       LayerMask layerMask, bool ignoreTriggers) {
    UpToDate();
    auto hit =
        State().world.Raycast(origin, direction, maxDistance, Filter(layerMask, ignoreTriggers));
    if (!hit)
        return std::nullopt;
    return ToRayHit(*hit);
}

std::vector<RayHit> Physics::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                        LayerMask layerMask, bool ignoreTriggers) {
    UpToDate();
    std::vector<RayHit> hits;
    for (const auto& hit : State().world.RaycastAll(origin, direction, maxDistance,
                                                    Filter(layerMask, ignoreTriggers)))
        hits.push_back(ToRayHit(hit));
    return hits;
}

std::optional<RayHit> Physics::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                          float maxDistance, LayerMask layerMask,
                                          bool ignoreTriggers) {
    UpToDate();
    auto hit = State().world.SphereCast(origin, radius, direction, maxDistance,
                                        Filter(layerMask, ignoreTriggers));
    if (!hit)
        return std::nullopt;
    return ToRayHit(*hit);
}

void Physics::Register(Collider* collider) {
    auto& colliders = State().colliders;
    // The index lets Unregister find the entry without a search, so it must be rewritten whenever
    // an entry moves.
    collider->registryIndex_ = colliders.size();
    colliders.push_back(collider);
}

// Moves the last collider into the gap, which avoids shifting the list but changes its order. With
// A, B, C and B leaving, C goes to index 1 and its registryIndex_ becomes 1. If the last one
// leaves, it is copied onto itself and popped.
void Physics::Unregister(Collider* collider) {
    PhysicsState& state = State();
    auto& colliders = state.colliders;
    const std::size_t index = collider->registryIndex_;
    colliders[index] = colliders.back();
    colliders[index]->registryIndex_ = index;
    colliders.pop_back();
    // Removes every entry, as a collider enabled twice between queries is queued twice. One left
    // behind would be a dangling pointer at the next UpToDate.
    std::erase(state.pending, collider);
}

void Physics::MarkPending(Collider* collider) {
    State().pending.push_back(collider);
}

void Physics::PrepareMove() {
    UpToDate();
}

} // namespace engine
