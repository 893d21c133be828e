/*
 * Ties a scene component to one body in the physics world. A derived class hands its body to
 * Adopt, which also registers the collider; from then on SyncPose passes transform and layer
 * changes to the body. The last position, rotation and scale are kept, so an object that has not
 * moved costs no body update.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Collider::Adopt(physics::Body* body, bool owned) {
    body_ = body;
    owned_ = owned;
    auto& world = Physics::World();
    world.SetOwner(body_, this);
    // Bodies come disabled, so that OnEnable puts each into the broadphase once; this only
    // catches a borrowed body made enabled.
    world.SetEnabled(body_, false);
    world.SetTrigger(body_, isTrigger_);
    Physics::Register(this);
}

Collider::~Collider() {
    // Without a call to Adopt the collider was never registered, so there is no registry entry to
    // give back.
    if (body_ == nullptr)
        return;
    Physics::Unregister(this);
    if (owned_)
        Physics::World().Remove(body_);
}

void Collider::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    Physics::World().SetTrigger(body_, trigger);
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().GetComponentInParent<Rigidbody>();
}

// The centre is scaled first, then rotated: centre (0, 1, 0) at scale 2, unrotated at (5, 0, 0),
// puts the body at (5, 2, 0).
void Collider::PlaceBody(glm::vec3 position, glm::quat rotation) {
    Physics::World().SetPose(body_, {position + rotation * (LocalCenter() * scale_), rotation});
}

bool Collider::SyncPose() {
    const Transform& t = transform();
    bool changed = false;
    if (!posed_ || !poseStamp_.Holds(t))
        changed = FollowTransform(t);
    // The first sync after an enable counts as changed, so the layer is sent even when it equals
    // layer_.
    if (const int layer = gameObject().layer(); layer != layer_ || changed) {
        layer_ = layer;
        Physics::World().SetLayer(body_, layer);
    }
    return changed;
}

bool Collider::FollowTransform(const Transform& t) {
    const glm::vec3 position = t.position();
    const glm::quat rotation = t.rotation();
    const glm::vec3 scale = t.lossyScale();
    poseStamp_.Take(t);
    bool changed = false;
    // Scale comes first because PlaceBody multiplies the local centre by scale_.
    if (scale != scale_) {
        scale_ = scale;
        ApplyScale(scale);
        changed = true;
    }
    if (!posed_ || changed || position != position_ || rotation != rotation_) {
        position_ = position;
        rotation_ = rotation;
        posed_ = true;
        PlaceBody(position, rotation);
        changed = true;
    }
    return changed;
}

void Collider::OnEnable() {
    Physics::World().SetEnabled(body_, true);
    // Makes the next SyncPose place the body even if the transform has not changed.
    posed_ = false;
    Physics::MarkPending(this);
}

void Collider::OnDisable() {
    Physics::World().SetEnabled(body_, false);
}

} // namespace engine
