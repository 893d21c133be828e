#pragma once

#include <array>
#include <cstdint>
#include <glm/gtc/type_precision.hpp>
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
    // The same texture coordinates as an atlas cell and the position within it, in cells (the
    // packed form the chunk meshes keep): one per render vertex.
    std::vector<glm::u8vec4> atlasUv;
    // A tint per render vertex, or empty. Only kinds that shade their faces by where they lie
    // fill it (water by its depth); the mesh takes it only when it covers every vertex.
    std::vector<glm::vec4> colors;
    // How far each render vertex moves with a waving surface's bob (1: fully, 0: it stays put),
    // or empty: every vertex fully. Water fills it: its bob is seen only where it meets the shore.
    std::vector<float> waves;
    std::vector<glm::vec3> colliderVertices;
    std::vector<std::int32_t> colliderTriangles;
    // While set, every vertex and triangle added also goes into the collision lists. Each block
    // sets or clears it at the start of its BlockData.
    bool useRenderDataForCol = true;

    void AddVertex(const glm::vec3& vertex);
    // Two clockwise triangles over the last four vertices.
    void AddQuadTriangles();
    void AddTriangle(std::int32_t index);
    // The texture coordinates of the last quad, in vertex order, of cells `cellSize` wide.
    void AddQuadUvs(const std::array<glm::vec2, 4>& quadUv, float cellSize);

    bool empty() const { return vertices.empty() && colliderVertices.empty(); }
    std::size_t quadCount() const { return triangles.size() / 6; }
};
