#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

void Mesh::Clear() {
    vertices_.clear();
    triangles_.clear();
    uv_.clear();
    colors_.clear();
    normals_.clear();
    facingRanges_.clear();
    bounds_ = {};
    vertexCount_ = 0;
    Touch();
}

void Mesh::ListsUploaded() const {
    if (!releaseListsAfterUpload)
        return;
    // Meshes that ask for this are never const objects (their holders own them), so giving
    // their storage back through this const path is sound.
    auto& self = const_cast<Mesh&>(*this);
    std::vector<glm::vec3>().swap(self.vertices_);
    std::vector<std::int32_t>().swap(self.triangles_);
    std::vector<glm::vec2>().swap(self.uv_);
    std::vector<glm::vec4>().swap(self.colors_);
    std::vector<glm::vec3>().swap(self.normals_);
}

void Mesh::SetVertices(std::span<const glm::vec3> vertices) {
    vertices_.assign(vertices.begin(), vertices.end());
    vertexCount_ = vertices_.size();
    RecalculateBounds();
    Touch();
}

void Mesh::SetTriangles(std::span<const std::int32_t> triangles) {
    triangles_.clear();
    facingRanges_.clear();
    triangles_.reserve(triangles.size());
    auto count = static_cast<std::int64_t>(vertices_.size());
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        bool valid = true;
        for (std::size_t k = 0; k < 3; ++k)
            valid = valid && triangles[i + k] >= 0 && triangles[i + k] < count;
        if (!valid) {
            log::Error("render", "mesh triangle {} points past the {} vertices; dropped", i / 3,
                       count);
            continue;
        }
        triangles_.insert(triangles_.end(), triangles.begin() + static_cast<std::ptrdiff_t>(i),
                          triangles.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    Touch();
}

bool FacingRange::SeenFrom(glm::vec3 eye) const {
    // An eye on the plane sees the faces edge on; a little slack keeps rounding from hiding them.
    return normal == glm::vec3(0.0f) || glm::dot(normal, eye) > plane - 1e-3f;
}

void Mesh::SetFacingRanges(std::span<const FacingRange> ranges) {
    facingRanges_.clear();
    const auto indexCount = static_cast<std::uint32_t>(triangles_.size());
    for (FacingRange range : ranges) {
        if (facingRanges_.size() == kMaxFacingRanges) {
            log::Error("render", "a mesh may have {} facing ranges; the rest are dropped",
                       kMaxFacingRanges);
            break;
        }
        range.firstIndex = std::min(range.firstIndex, indexCount);
        range.indexCount = std::min(range.indexCount, indexCount - range.firstIndex);
        facingRanges_.push_back(range);
    }
    Touch();
}

void Mesh::SetUVs(std::span<const glm::vec2> uv) {
    uv_.assign(uv.begin(), uv.end());
    Touch();
}

void Mesh::SetColors(std::span<const glm::vec4> colors) {
    colors_.assign(colors.begin(), colors.end());
    Touch();
}

void Mesh::SetNormals(std::span<const glm::vec3> normals) {
    normals_.assign(normals.begin(), normals.end());
    Touch();
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        auto a = static_cast<std::size_t>(triangles_[i]);
        auto b = static_cast<std::size_t>(triangles_[i + 1]);
        auto c = static_cast<std::size_t>(triangles_[i + 2]);
        // Clockwise seen from the front in a left-handed frame: (b-a) x (c-a) points outwards.
        glm::vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (auto& n : normals_) {
        float length = glm::length(n);
        n = length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    Touch();
}

void Mesh::RecalculateBounds() {
    bounds_ = {};
    for (const auto& v : vertices_)
        bounds_.Encapsulate(v);
}

void Mesh::CombineMeshes(std::span<const CombineInstance> parts) {
    std::vector<glm::vec3> vertices;
    std::vector<std::int32_t> triangles;
    std::vector<glm::vec2> uv;
    for (const auto& part : parts) {
        if (part.mesh == nullptr)
            continue;
        auto base = static_cast<std::int32_t>(vertices.size());
        for (const auto& v : part.mesh->vertices())
            vertices.push_back(glm::vec3(part.transform * glm::vec4(v, 1.0f)));
        for (auto index : part.mesh->triangles())
            triangles.push_back(base + index);
        const auto& partUv = part.mesh->uv();
        for (std::size_t i = 0; i < part.mesh->vertexCount(); ++i)
            uv.push_back(i < partUv.size() ? partUv[i] : glm::vec2(0.0f));
    }
    Clear();
    SetVertices(vertices);
    SetTriangles(triangles);
    SetUVs(uv);
}

} // namespace engine
