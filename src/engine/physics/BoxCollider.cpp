/*
 * Keeps a box in the physics world matched to its size, centre and scale.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

#include <glm/common.hpp>

namespace engine {

BoxCollider::BoxCollider(glm::vec3 size, glm::vec3 center) : size_(size), center_(center) {
    Adopt(Physics::World().AddBox(glm::abs(size_) * 0.5f, {}, false), true);
}

void BoxCollider::SetSize(glm::vec3 size) {
    size_ = size;
    ApplyScale(scale());
}

void BoxCollider::SetCenter(glm::vec3 center) {
    center_ = center;
    if (isActiveAndEnabled())
        PlaceBody(transform().position(), transform().rotation());
}

void BoxCollider::ApplyScale(glm::vec3 scale) {
    // The world takes half extents, and abs keeps them positive under a mirrored scale: size 2 at
    // scale -3 gives 3.
    Physics::World().SetBox(body(), glm::abs(size_ * scale) * 0.5f);
}

} // namespace engine
