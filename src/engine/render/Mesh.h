#pragma once

#include "engine/render/Bounds.h"
#include "engine/render/GpuResource.h"
#include "engine/render/PackedMesh.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace engine {

// A run of a mesh's index list whose triangles all face one way (or, with a zero normal, any
// way). An eye at e (in the mesh's coordinates) sees a front face of the run only where
// dot(normal, e) > plane, plane being the least dot(normal, p) over the run's faces: the
// renderer leaves out runs that face wholly away from the camera, before any vertex of them is
// shaded.
struct FacingRange {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    glm::vec3 normal{0.0f};
    float plane = 0.0f;

    bool SeenFrom(glm::vec3 eye) const;
};

// Triangles in the object's own coordinates (left-handed, clockwise front faces). Setters copy;
// every change raises the version so the backend re-uploads before the next draw.
class Mesh {
public:
    void Clear();
    void SetVertices(std::span<const glm::vec3> vertices);
    void SetTriangles(std::span<const std::int32_t> triangles);
    void SetUVs(std::span<const glm::vec2> uv);
    void SetColors(std::span<const glm::vec4> colors);
    void SetNormals(std::span<const glm::vec3> normals);
    // Area-weighted smooth normals from the triangles (clockwise front faces).
    void RecalculateNormals();
    void RecalculateBounds();
    // At most kMaxFacingRanges, after the triangles (or the packed form); new triangles clear
    // them. Ranges past the index list are cut to it.
    void SetFacingRanges(std::span<const FacingRange> ranges);
    static constexpr std::size_t kMaxFacingRanges = 8; // fits MeshDraw::ranges
    // Replaces the content with the packed form (PackedMesh) of these lists, normals worked out
    // as RecalculateNormals does. Positions too far out for 16 bits keep the float form, in
    // which every vertex follows a waving material fully. `waves`: PackedMesh::waves, 0 to 1.
    void SetPacked(std::span<const glm::vec3> vertices, std::span<const std::int32_t> triangles,
                   std::span<const glm::u8vec4> atlasUv, std::span<const glm::vec4> colors,
                   float cellSize, std::span<const float> waves = {});

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<std::int32_t>& triangles() const { return triangles_; }
    const std::vector<glm::vec2>& uv() const { return uv_; }
    const std::vector<glm::vec4>& colors() const { return colors_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    // Empty lists above when the mesh is packed.
    bool packed() const { return packed_; }
    const PackedMesh& packedLists() const { return packedLists_; }
    const Bounds& bounds() const { return bounds_; }
    // Kept when the lists are given back after upload.
    const std::vector<FacingRange>& facingRanges() const { return facingRanges_; }
    std::uint64_t version() const { return version_; }
    // Kept when the lists are given back after upload.
    std::size_t vertexCount() const { return vertexCount_; }
    std::size_t indexCount() const { return indexCount_; }

    // For meshes that nothing but the renderer reads (chunk meshes, rebuilt whole on every
    // change): once a backend has their lists on the GPU it gives them back, keeping the bounds,
    // the vertex count and the version. Headless, nothing uploads and the lists stay.
    bool releaseListsAfterUpload = false;
    // Called by a backend after uploading; does nothing unless the mesh asked for it. The mesh
    // stays the same mesh to everyone but its readers of lists, hence const.
    void ListsUploaded() const;

    struct CombineInstance {
        const Mesh* mesh = nullptr;
        glm::mat4 transform{1.0f};
    };
    // Replaces this mesh's content with all the given meshes, each moved by its transform.
    void CombineMeshes(std::span<const CombineInstance> parts);

    mutable GpuSlot gpu;

private:
    void Touch() { ++version_; }

    std::vector<glm::vec3> vertices_;
    std::vector<std::int32_t> triangles_;
    std::vector<glm::vec2> uv_;
    std::vector<glm::vec4> colors_;
    std::vector<glm::vec3> normals_;
    std::vector<FacingRange> facingRanges_;
    PackedMesh packedLists_;
    bool packed_ = false;
    Bounds bounds_;
    std::size_t vertexCount_ = 0;
    std::size_t indexCount_ = 0;
    std::uint64_t version_ = 1;
};

// Area-weighted smooth normals of clockwise front faces; straight up where a vertex has none.
std::vector<glm::vec3> SmoothNormals(std::span<const glm::vec3> vertices,
                                     std::span<const std::int32_t> triangles);

} // namespace engine
