#include "world/MeshData.h"

namespace {

void AppendQuad(std::vector<std::int32_t>& indices, std::size_t vertexCount) {
    auto n = static_cast<std::int32_t>(vertexCount);
    indices.insert(indices.end(), {n - 4, n - 3, n - 2, n - 4, n - 2, n - 1});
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
        auto offset = static_cast<std::int32_t>(colliderVertices.size()) -
                      static_cast<std::int32_t>(vertices.size());
        colliderTriangles.push_back(index + offset);
    }
}
