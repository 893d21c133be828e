/*
 * Keeps a capsule in the physics world matched to its radius, height, centre and scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

CapsuleCollider::CapsuleCollider(float radius, float height, glm::vec3 center)
    : radius_(radius), height_(height), center_(center) {
    Adopt(Physics::World().AddCapsule(radius_, height_, {}, false), true);
}

void CapsuleCollider::SetSize(float radius, float height) {
    radius_ = radius;
    height_ = height;
    ApplyScale(scale());
}

void CapsuleCollider::SetCenter(glm::vec3 center) {
    center_ = center;
    // While disabled, only the stored centre changes; the body is not placed.
    if (isActiveAndEnabled())
        PlaceBody(transform().position(), transform().rotation());
}

void CapsuleCollider::ApplyScale(glm::vec3 scale) {
    // The cross-section stays round, so one factor serves both axes: scale x 2 and z -3 turn
    // radius 0.5 into 1.5.
    const float across = std::max(std::abs(scale.x), std::abs(scale.z));
    Physics::World().SetCapsule(body(), radius_ * across, height_ * std::abs(scale.y));
}

} // namespace engine
