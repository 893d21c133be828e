#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

// Geometry collected from many blocks: render lists and, where a block wants it, the same
// triangles again for collision. Positions are chunk-local.
class MeshData {
public:
    std::vector<glm::vec3> vertices;
    std::vector<std::int32_t> triangles;
    std::vector<glm::vec2> uv;
    // A tint per render vertex, or empty. Only kinds that shade their faces by where they lie
    // fill it (water by its depth); the mesh takes it only when it covers every vertex.
    std::vector<glm::vec4> colors;
    std::vector<glm::vec3> colliderVertices;
    std::vector<std::int32_t> colliderTriangles;
    // While set, every vertex and triangle added also goes into the collision lists. Each block
    // sets or clears it at the start of its BlockData.
    bool useRenderDataForCol = true;

    void AddVertex(const glm::vec3& vertex);
    // Two clockwise triangles over the last four vertices.
    void AddQuadTriangles();
    void AddTriangle(std::int32_t index);

    bool empty() const { return vertices.empty() && colliderVertices.empty(); }
    std::size_t quadCount() const { return triangles.size() / 6; }
};
