#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a ray or sphere cast met. On an axis-aligned face the point's coordinate along the normal
// is exactly the face's (k + 0.5 for a block face) and the normal is an exact unit axis.
struct RayHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;

    GameObject* gameObject() const;
    Transform* transform() const;
    // The rigid body of the collider's object or of its nearest ancestor that has one.
    Rigidbody* rigidbody() const;
};

} // namespace engine
