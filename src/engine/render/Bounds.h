#pragma once

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned box; empty until the first point is added.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool empty = true;

    void Encapsulate(glm::vec3 point);
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    // The box around this box after the transform.
    Bounds Transformed(const glm::mat4& matrix) const;
};

} // namespace engine
