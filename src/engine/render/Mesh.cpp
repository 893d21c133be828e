/*
 * Holds a mesh's geometry either as plain float lists or in packed form, along with its counts,
 * bounds and facing ranges. Setters replace whole lists and call Touch after the change. Order
 * matters: vertices come before triangles, which are checked against them, and triangles before
 * facing ranges, which are clamped to the index count. SetPacked fills everything in one call and
 * falls back to the plain setters when positions cannot be packed.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

// Returns to an empty, unpacked mesh. The releaseListsAfterUpload setting is not reset.
void Mesh::Clear() {
    vertices_.clear();
    triangles_.clear();
    uv_.clear();
    colors_.clear();
    normals_.clear();
    packedLists_ = {};
    packed_ = false;
    facingRanges_.clear();
    bounds_ = {};
    vertexCount_ = 0;
    indexCount_ = 0;
    Touch();
}

// Frees the list storage but keeps counts, bounds and facing ranges, which are still valid for the
// uploaded copy. RecalculateNormals works from the lists, so it has to run before this.
void Mesh::ListsUploaded() const {
    if (!releaseListsAfterUpload)
        return;
    // Meshes that ask for this are never const objects (their holders own them), so giving
    // their storage back through this const path is sound.
    auto& self = const_cast<Mesh&>(*this);
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<glm::vec3>().swap(self.vertices_);
    std::vector<std::int32_t>().swap(self.triangles_);
    std::vector<glm::vec2>().swap(self.uv_);
    std::vector<glm::vec4>().swap(self.colors_);
    std::vector<glm::vec3>().swap(self.normals_);
    PackedMesh& packed = self.packedLists_;
    std::vector<PackedVertex>().swap(packed.vertices);
    decltype(packed.colors)().swap(packed.colors);
    std::vector<std::uint16_t>().swap(packed.shortIndices);
    std::vector<std::uint32_t>().swap(packed.longIndices);
}

void Mesh::SetVertices(std::span<const glm::vec3> vertices) {
    vertices_.assign(vertices.begin(), vertices.end());
    vertexCount_ = vertices_.size();
    RecalculateBounds();
    Touch();
}

namespace {

// Copies the triangles whose three indices all lie in 0 to vertexCount - 1, and logs and drops the
// others. Later code can then index vertices without checking.
std::vector<std::int32_t> ValidTriangles(std::span<const std::int32_t> triangles,
                                         std::size_t vertexCount) {
    std::vector<std::int32_t> valid;
    valid.reserve(triangles.size());
    // Signed 64-bit, so comparing with a signed index does not turn negatives into huge positive
    // numbers.
    auto count = static_cast<std::int64_t>(vertexCount);
    // An incomplete triangle at the end is ignored: 5 indices give one triangle.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        bool inside = true;
        for (std::size_t k = 0; k < 3; ++k)
            inside = inside && triangles[i + k] >= 0 && triangles[i + k] < count;
        if (!inside) {
            log::Error("render", "mesh triangle {} points past the {} vertices; dropped", i / 3,
                       count);
            continue;
        }
        valid.insert(valid.end(), triangles.begin() + static_cast<std::ptrdiff_t>(i),
                     triangles.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    return valid;
}

} // namespace

// Call after SetVertices, since indices are checked against the current vertices. Facing ranges
// are dropped because they point into the old index list.
void Mesh::SetTriangles(std::span<const std::int32_t> triangles) {
    triangles_ = ValidTriangles(triangles, vertices_.size());
    facingRanges_.clear();
    indexCount_ = triangles_.size();
    Touch();
}

void Mesh::SetPacked(std::span<const glm::vec3> vertices, std::span<const std::int32_t> triangles,
                     std::span<const glm::u8vec4> atlasUv, std::span<const glm::vec4> colors,
                     float cellSize, std::span<const float> waves) {
    // A negative shift means the positions do not fit the packed format.
    const int shift = PositionShiftFor(vertices);
    if (shift < 0) {
        log::Warning("render", "a mesh reaches too far for packed positions; kept as floats");
        std::vector<glm::vec2> uv;
        uv.reserve(atlasUv.size());
        // Rebuilds float UVs from the byte pairs: x = 3, z = 1 and a cellSize of 0.0625 give 4 *
        // 0.0625 = 0.25. The sum is done in int, so it cannot wrap at 255.
        for (const glm::u8vec4& cell : atlasUv)
            uv.emplace_back(static_cast<float>(cell.x + cell.z) * cellSize,
                            static_cast<float>(cell.y + cell.w) * cellSize);
        Clear();
        SetVertices(vertices);
        SetTriangles(triangles);
        SetUVs(uv);
        // Colours are taken only when there is exactly one per vertex.
        if (colors.size() == vertices.size())
            SetColors(colors);
        RecalculateNormals();
        return;
    }
    Clear();
    // Checked before SmoothNormals, which uses the indices as they are.
    const std::vector<std::int32_t> valid = ValidTriangles(triangles, vertices.size());
    packedLists_ = Pack(vertices, SmoothNormals(vertices, valid), atlasUv, colors, valid, shift,
                        cellSize, waves);
    packed_ = true;
    // The plain lists stay empty for a packed mesh, so counts and bounds are set here from the
    // input.
    vertexCount_ = vertices.size();
    indexCount_ = valid.size();
    for (const auto& v : vertices)
        bounds_.Encapsulate(v);
    Touch();
}

// A range with a zero normal has no facing and is always seen. With normal (0, 1, 0) and plane 5,
// an eye at y = 5 sees it and one at y = 4 does not.
bool FacingRange::SeenFrom(glm::vec3 eye) const {
    // An eye on the plane sees the faces edge on; a little slack keeps rounding from hiding them.
    return normal == glm::vec3(0.0f) || glm::dot(normal, eye) > plane - 1e-3f;
}

// Needs the final index count, so call it after SetTriangles or SetPacked; SetTriangles and Clear
// drop the ranges again.
void Mesh::SetFacingRanges(std::span<const FacingRange> ranges) {
    facingRanges_.clear();
    const auto indices = static_cast<std::uint32_t>(indexCount_);
    for (FacingRange range : ranges) {
        if (facingRanges_.size() == kMaxFacingRanges) {
            log::Error("render", "a mesh may have {} facing ranges; the rest are dropped",
                       kMaxFacingRanges);
            break;
        }
        // The start is clamped first so the subtraction below cannot wrap. With 36 indices, a
        // range of 12 from 30 is cut to 6, and one starting at 40 becomes empty.
        range.firstIndex = std::min(range.firstIndex, indices);
        range.indexCount = std::min(range.indexCount, indices - range.firstIndex);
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

// Sums the face normals at each vertex, then normalises. The cross product's length grows with the
// triangle's area, so large faces weigh more. Every index must be within the vertices.
std::vector<glm::vec3> SmoothNormals(std::span<const glm::vec3> vertices,
                                     std::span<const std::int32_t> triangles) {
    std::vector<glm::vec3> normals(vertices.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        auto a = static_cast<std::size_t>(triangles[i]);
        auto b = static_cast<std::size_t>(triangles[i + 1]);
        auto c = static_cast<std::size_t>(triangles[i + 2]);
        // Clockwise seen from the front in a left-handed frame: (b-a) x (c-a) points outwards.
        glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        float length = glm::length(n);
        // Unused vertices, or ones whose faces cancel out, get an up vector instead of a division
        // by zero.
        n = length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    return normals;
}

void Mesh::RecalculateNormals() {
    normals_ = SmoothNormals(vertices_, triangles_);
    Touch();
}

void Mesh::RecalculateBounds() {
    // Start from empty bounds, or the box could only grow and would keep the extent of earlier
    // vertices.
    bounds_ = {};
    for (const auto& v : vertices_)
        bounds_.Encapsulate(v);
}

// Joins the parts into one mesh, with each part's transform baked into its positions. Everything
// is gathered in local lists before Clear, so this mesh may itself be one of the parts. Normals
// and colours are not carried over and end up empty.
void Mesh::CombineMeshes(std::span<const CombineInstance> parts) {
    std::vector<glm::vec3> vertices;
    std::vector<std::int32_t> triangles;
    std::vector<glm::vec2> uv;
    for (const auto& part : parts) {
        if (part.mesh == nullptr)
            continue;
        // Shifts a part's indices past the vertices already gathered: after a part of 4 vertices,
        // index 2 of the next becomes 6.
        auto base = static_cast<std::int32_t>(vertices.size());
        for (const auto& v : part.mesh->vertices())
            vertices.push_back(glm::vec3(part.transform * glm::vec4(v, 1.0f)));
        for (auto index : part.mesh->triangles())
            triangles.push_back(base + index);
        const auto& partUv = part.mesh->uv();
        // Missing UVs are filled with zero so that later parts' UVs stay in line with their
        // vertices.
        for (std::size_t i = 0; i < part.mesh->vertexCount(); ++i)
            uv.push_back(i < partUv.size() ? partUv[i] : glm::vec2(0.0f));
    }
    Clear();
    // Vertices go in first, because SetTriangles would drop every triangle of a mesh without them.
    SetVertices(vertices);
    SetTriangles(triangles);
    SetUVs(uv);
}

} // namespace engine
