/*
 * Converts between atlas cells and texture coordinates, turning rows over because cells count from
 * the top and v from the bottom.
 */
#include "engine/render/atlas/AtlasLayout.h"

#include <cmath>

namespace engine::atlas {

CellRect CellUV(int cellX, int cellY) {
    const float s = 1.0f / static_cast<float>(kCellsPerSide);
    float left = static_cast<float>(cellX) * s;
    float bottom = static_cast<float>(kCellsPerSide - 1 - cellY) * s;
    return {{left, bottom}, {left + s, bottom + s}};
}

glm::ivec2 CellAt(glm::vec2 uv) {
    // Subtracting the floor wraps negatives too: u = -0.25 becomes 0.75, which is column 45.
    glm::vec2 wrapped = uv - glm::floor(uv);
    auto n = static_cast<float>(kCellsPerSide);
    int x = static_cast<int>(std::floor(wrapped.x * n));
    int fromBottom = static_cast<int>(std::floor(wrapped.y * n));
    return {x, kCellsPerSide - 1 - fromBottom};
}

bool IsBlankCell(int cellX, int cellY) {
    return cellY == 19 && cellX >= 42 && cellX <= 47;
}

} // namespace engine::atlas
