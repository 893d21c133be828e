/*
 * Turns float mesh lists into a compact integer form and back. PositionShiftFor comes first: it
 * picks the power of two by which Pack scales the positions. Pack then encodes each vertex, keeps
 * colours and waves only where their count matches the positions, and chooses the smallest index
 * form that fits. Positions and Indices undo the scaling and the index choice for readers on the
 * CPU.
 */
#include "engine/render/PackedMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr int kMaxShift = 14;
constexpr float kLimit = static_cast<float>(std::numeric_limits<std::int16_t>::max());

// Zero counts as positive: with a sign of 0, the normal (0, 0, -1) would fold to (0, 0), which is
// the code for (0, 0, 1).
float SignNotZero(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

// Gives -127 to 127, leaving -128 unused, so that -1, 0 and 1 all decode exactly.
std::int8_t ToSnorm(float value) {
    return static_cast<std::int8_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 127.0f));
}

std::uint16_t ToUnorm16(float value) {
    return static_cast<std::uint16_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 65535.0f));
}

template <typename Index>
void AppendIndices(std::vector<Index>& out, std::span<const std::int32_t> triangles) {
    out.reserve(triangles.size());
    for (std::int32_t index : triangles)
        out.push_back(static_cast<Index>(index));
}

bool AreQuads(std::span<const std::int32_t> triangles, std::size_t vertexCount) {
    // Eight vertices, for example, need exactly 12 indices. Matching the lengths first also keeps
    // std::equal below from reading past the end of the triangles. An empty mesh passes as zero
    // quads.
    if (vertexCount % 4 != 0 || vertexCount / 4 > PackedMesh::kMaxQuads ||
        triangles.size() != vertexCount / 4 * 6)
        return false;
    const auto pattern = QuadIndices<std::int32_t>(vertexCount / 4);
    return std::equal(pattern.begin(), pattern.end(), triangles.begin());
}

} // namespace

std::size_t PackedMesh::indexCount() const {
    return quads ? vertices.size() / 4 * 6 : shortIndices.size() + longIndices.size();
}

float PackedMesh::positionScale() const {
    return std::ldexp(1.0f, -positionShift);
}

std::vector<glm::vec3> PackedMesh::Positions() const {
    std::vector<glm::vec3> positions;
    positions.reserve(vertices.size());
    const float scale = positionScale();
    for (const PackedVertex& v : vertices)
        positions.emplace_back(static_cast<float>(v.position[0]) * scale,
                               static_cast<float>(v.position[1]) * scale,
                               static_cast<float>(v.position[2]) * scale);
    return positions;
}

std::vector<std::int32_t> PackedMesh::Indices() const {
    if (quads)
        return QuadIndices<std::int32_t>(vertices.size() / 4);
    // Pack fills at most one of the two lists, so joining them yields just the one in use.
    std::vector<std::int32_t> indices;
    indices.reserve(indexCount());
    for (std::uint16_t index : shortIndices)
        indices.push_back(index);
    for (std::uint32_t index : longIndices)
        indices.push_back(static_cast<std::int32_t>(index));
    return indices;
}

int PositionShiftFor(std::span<const glm::vec3> positions) {
    float largest = 0.0f;
    for (const glm::vec3& p : positions)
        for (int axis = 0; axis < 3; ++axis) {
            const float size = std::fabs(p[axis]);
            // Negated so that a NaN, which fails every ordered comparison, is refused along with
            // values that are too large.
            if (!(size <= kLimit))
                return -1;
            largest = std::max(largest, size);
        }
    // A largest coordinate of 100 ends at shift 8: 100 * 512 = 51200 is over the limit, 100 * 256
    // = 25600 is within it.
    int shift = kMaxShift;
    while (shift > 0 && std::round(std::ldexp(largest, shift)) > kLimit)
        --shift;
    return std::round(largest) > kLimit ? -1 : shift;
}

std::array<std::int8_t, 2> EncodeNormal(const glm::vec3& normal) {
    const float sum = std::fabs(normal.x) + std::fabs(normal.y) + std::fabs(normal.z);
    if (!(sum > 0.0f))
        return {0, 127}; // straight up, what a mesh's normals fall back to
    // Dividing by the sum makes the three sizes add up to 1, so z can be recovered from x and y
    // and only its sign needs the fold below. (0, 0, -1) folds to (1, 1) and is stored as (127,
    // 127).
    glm::vec2 p(normal.x / sum, normal.y / sum);
    if (normal.z < 0.0f)
        p = {(1.0f - std::fabs(p.y)) * SignNotZero(p.x),
             (1.0f - std::fabs(p.x)) * SignNotZero(p.y)};
    return {ToSnorm(p.x), ToSnorm(p.y)};
}

glm::vec3 DecodeNormal(const std::array<std::int8_t, 2>& encoded) {
    glm::vec2 e(static_cast<float>(encoded[0]) / 127.0f, static_cast<float>(encoded[1]) / 127.0f);
    glm::vec3 n(e.x, e.y, 1.0f - std::fabs(e.x) - std::fabs(e.y));
    if (n.z < 0.0f) {
        // Both lines read e, not n, because n.x is already overwritten when n.y is worked out.
        n.x = (1.0f - std::fabs(e.y)) * SignNotZero(e.x);
        n.y = (1.0f - std::fabs(e.x)) * SignNotZero(e.y);
    }
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return n / length;
}

std::array<std::uint16_t, 4> PackColor(const glm::vec4& color) {
    return {ToUnorm16(color.r), ToUnorm16(color.g), ToUnorm16(color.b), ToUnorm16(color.a)};
}

PackedMesh Pack(std::span<const glm::vec3> positions, std::span<const glm::vec3> normals,
                std::span<const glm::u8vec4> atlasUv, std::span<const glm::vec4> colors,
                std::span<const std::int32_t> triangles, int shift, float cellSize,
                std::span<const float> waves) {
    PackedMesh packed;
    packed.positionShift = shift;
    packed.cellSize = cellSize;
    packed.vertices.reserve(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        PackedVertex& v = packed.vertices.emplace_back();
        // At shift 8, a coordinate of 2.5 is stored as 640. The narrowing cast relies on the shift
        // having been worked out from these same positions.
        for (std::size_t axis = 0; axis < 3; ++axis)
            v.position[axis] = static_cast<std::int16_t>(
                std::lround(std::ldexp(positions[i][static_cast<int>(axis)], shift)));
        v.normal = EncodeNormal(i < normals.size() ? normals[i] : glm::vec3(0.0f, 1.0f, 0.0f));
        const glm::u8vec4 uv = i < atlasUv.size() ? atlasUv[i] : glm::u8vec4(0);
        v.uv = {uv.x, uv.y, uv.z, uv.w};
    }
    if (colors.size() == positions.size()) {
        packed.colors.reserve(colors.size());
        for (const glm::vec4& c : colors)
            packed.colors.push_back(PackColor(c));
    }
    if (waves.size() == positions.size()) {
        packed.waves.reserve(waves.size());
        for (float wave : waves)
            packed.waves.push_back(
                static_cast<std::uint8_t>(std::lround(std::clamp(wave, 0.0f, 1.0f) * 255.0f)));
    }
    // The quad form stores no indices at all, so it is tried first. Up to 65,536 positions use
    // short indices, since the highest index is then 65,535.
    if (AreQuads(triangles, positions.size()))
        packed.quads = true;
    else if (positions.size() <= std::size_t{std::numeric_limits<std::uint16_t>::max()} + 1)
        AppendIndices(packed.shortIndices, triangles);
    else
        AppendIndices(packed.longIndices, triangles);
    return packed;
}

} // namespace engine
