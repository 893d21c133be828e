#pragma once

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

// What a ray cast reports: where it hit, the surface normal there and the object whose collider
// was hit.
struct RayHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    engine::GameObject* gameObject = nullptr;
    float distance = 0.0f;
};
