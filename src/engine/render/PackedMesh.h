#pragma once

#include <array>
#include <cstdint>
#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

namespace engine {

// A vertex of a mesh made of many small atlas-textured faces near its origin (terrain): 12
// bytes where the float form takes 48 on the GPU. Positions are integers in units of
// 2^-positionShift (a power of two, so whole and half units come back exactly); the normal is
// octahedral over +-127; the texture coordinate is an atlas cell and a position within it, both
// counted in cells, so a face may span several cells of the same picture.
struct PackedVertex {
    std::array<std::int16_t, 3> position;
    std::array<std::int8_t, 2> normal;
    std::array<std::uint8_t, 4> uv; // cell x, cell y, then x and y within it
};
static_assert(sizeof(PackedVertex) == 12);

struct PackedMesh {
    std::vector<PackedVertex> vertices;
    // RGBA, 16 bits a channel (so blended tints come out as the float form's), per vertex or none.
    std::vector<std::array<std::uint16_t, 4>> colors;
    // How far each vertex follows a waving material's bob, 0 (stays put) to 255 (fully), or none:
    // every vertex fully.
    std::vector<std::uint8_t> waves;
    std::vector<std::uint16_t> shortIndices; // when every index fits in 16 bits
    std::vector<std::uint32_t> longIndices;  // otherwise
    // Every four vertices are one quad, triangles (0, 1, 2) and (0, 2, 3), and there is no index
    // list: the renderer shares one. Only where 16-bit indices would do.
    bool quads = false;
    int positionShift = 0;
    float cellSize = 1.0f; // one atlas cell in texture coordinates

    static constexpr std::size_t kMaxQuads = 16384; // 65,536 vertices

    std::size_t indexCount() const;
    float positionScale() const;
    // Unpacked again, for readers other than the renderer (tests, benchmarks).
    std::vector<glm::vec3> Positions() const;
    std::vector<std::int32_t> Indices() const;
};

// The largest shift that keeps every coordinate within 16 bits; -1 when one is too far out (or
// not a number) for any.
int PositionShiftFor(std::span<const glm::vec3> positions);

// The index list of `count` quads, as `PackedMesh::quads` stands for.
template <typename Index>
std::vector<Index> QuadIndices(std::size_t count) {
    std::vector<Index> indices;
    indices.reserve(count * 6);
    for (std::size_t q = 0; q < count; ++q) {
        const auto n = static_cast<Index>(q * 4);
        indices.insert(indices.end(), {n, static_cast<Index>(n + 1), static_cast<Index>(n + 2), n,
                                       static_cast<Index>(n + 2), static_cast<Index>(n + 3)});
    }
    return indices;
}

// Octahedral: exact for the six axis directions, within a degree elsewhere.
std::array<std::int8_t, 2> EncodeNormal(const glm::vec3& normal);
glm::vec3 DecodeNormal(const std::array<std::int8_t, 2>& encoded);

std::array<std::uint16_t, 4> PackColor(const glm::vec4& color);

// Packs valid triangles over `positions` with their normals; `atlasUv` holds one (cell x,
// cell y, x within, y within) per position, `colors` one per position or none. `shift` comes from
// PositionShiftFor and is not -1.
PackedMesh Pack(std::span<const glm::vec3> positions, std::span<const glm::vec3> normals,
                std::span<const glm::u8vec4> atlasUv, std::span<const glm::vec4> colors,
                std::span<const std::int32_t> triangles, int shift, float cellSize,
                std::span<const float> waves = {});

} // namespace engine
