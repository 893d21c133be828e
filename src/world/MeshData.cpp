/*
 * Appends block geometry to the render lists and, while useRenderDataForCol is set, mirrors
 * positions and triangles into the collision lists; a quad's four vertices must go in before its
 * triangles, which index back from the list's end.
 */
#include "world/MeshData.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace {

void AppendQuad(std::vector<std::int32_t>& indices, std::size_t vertexCount) {
    // With 8 vertices present this adds 4, 5, 6, 4, 6, 7, the pattern LaidOutInQuads requires
    // before faces may merge.
    auto n = static_cast<std::int32_t>(vertexCount);
    indices.insert(indices.end(), {n - 4, n - 3, n - 2, n - 4, n - 2, n - 1});
}

// Whole cells from a coordinate: face coordinates lie on cell corners, a few float steps off.
int CellsOf(float coordinate, float cellSize) {
    const float cells = std::round(coordinate / cellSize);
    // Clamped before the cast, as converting a float beyond int's range is undefined.
    return static_cast<int>(std::clamp(cells, -65536.0f, 65536.0f));
}

std::uint8_t ToByte(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

void MeshData::AddVertex(const glm::vec3& vertex) {
    vertices.push_back(vertex);
    if (useRenderDataForCol)
        colliderVertices.push_back(vertex);
}

void MeshData::AddQuadTriangles() {
    AppendQuad(triangles, vertices.size());
    if (useRenderDataForCol)
        AppendQuad(colliderTriangles, colliderVertices.size());
}

void MeshData::AddTriangle(std::int32_t index) {
    triangles.push_back(index);
    if (useRenderDataForCol) {
        // The lists' lengths differ once vertices skip collision: with 10 render and 4 collision
        // vertices, index 8 becomes 2.
        auto offset = static_cast<std::int32_t>(colliderVertices.size()) -
                      static_cast<std::int32_t>(vertices.size());
        colliderTriangles.push_back(index + offset);
    }
}

void MeshData::AddQuadUvs(const std::array<glm::vec2, 4>& quadUv, float cellSize) {
    uv.insert(uv.end(), quadUv.begin(), quadUv.end());
    std::array<glm::ivec2, 4> cells;
    glm::ivec2 low(1 << 20);
    for (std::size_t i = 0; i < 4; ++i) {
        cells[i] = {CellsOf(quadUv[i].x, cellSize), CellsOf(quadUv[i].y, cellSize)};
        low = glm::min(low, cells[i]);
    }
    // A cell outside the atlas (a damaged record's tile) draws as its nearest edge cell.
    const glm::ivec2 cell = glm::clamp(low, glm::ivec2(0), glm::ivec2(255));
    // Places count from the unclamped low, so corners at 300 and 301 still get 0 and 1 in cell
    // 255.
    for (const glm::ivec2& corner : cells)
        atlasUv.emplace_back(ToByte(cell.x), ToByte(cell.y), ToByte(corner.x - low.x),
                             ToByte(corner.y - low.y));
}
