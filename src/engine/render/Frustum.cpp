/*
 * Tests boxes against the six clip planes of a view-projection matrix. The constructor extracts
 * the planes once, facing inwards, and Intersects then checks a single corner per plane.
 */
#include "engine/render/Frustum.h"

namespace engine {

Frustum::Frustum(const glm::mat4& m) {
    glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // A point is inside when -w <= x <= w, so both w + x and w - x must be non-negative; likewise
    // for y and z.
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
}

bool Frustum::Intersects(const Bounds& box) const {
    if (box.empty)
        return false;
    for (const auto& plane : planes_) {
        glm::vec3 normal(plane);
        // The box corner furthest along the plane's normal.
        glm::vec3 corner(normal.x >= 0.0f ? box.max.x : box.min.x,
                         normal.y >= 0.0f ? box.max.y : box.min.y,
                         normal.z >= 0.0f ? box.max.z : box.min.z);
        // Only the sign matters, so the planes need no normalising.
        if (glm::dot(normal, corner) + plane.w < 0.0f)
            return false;
    }
    return true;
}

} // namespace engine
