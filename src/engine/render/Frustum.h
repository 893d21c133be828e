#pragma once

#include "engine/render/Bounds.h"

#include <array>
#include <glm/glm.hpp>

namespace engine {

// Six planes taken from a view-projection matrix (any handedness, clip z in -w..w).
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    // False only when the box lies wholly outside one plane.
    bool Intersects(const Bounds& box) const;

private:
    std::array<glm::vec4, 6> planes_;
};

} // namespace engine
