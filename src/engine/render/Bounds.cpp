#include "engine/render/Bounds.h"

namespace engine {

void Bounds::Encapsulate(glm::vec3 point) {
    if (empty) {
        min = max = point;
        empty = false;
        return;
    }
    min = glm::min(min, point);
    max = glm::max(max, point);
}

Bounds Bounds::Transformed(const glm::mat4& matrix) const {
    if (empty)
        return *this;
    // Arvo's method: centre moves by the matrix, extents by its absolute linear part.
    glm::vec3 c = glm::vec3(matrix * glm::vec4(center(), 1.0f));
    glm::vec3 e = extents();
    glm::vec3 out{0.0f};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[i] += glm::abs(matrix[j][i]) * e[j];
    Bounds result;
    result.min = c - out;
    result.max = c + out;
    result.empty = false;
    return result;
}

} // namespace engine
