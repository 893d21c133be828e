/*
 * Checks the compact form of a mesh: 16-bit positions at a power-of-two scale, encoded normals,
 * byte texture coordinates, and indices left out where the triangles are plain quads. The first
 * cases call the packing and normal functions directly. The rest go through Mesh::SetPacked, which
 * picks the form from its input and falls back to float lists when the positions do not fit.
 * Decoded values are compared with the input, exactly where the scale allows it.
 */
#include "engine/render/PackedMesh.h"

#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <limits>

using namespace engine;

namespace {

// One quad on the up face of the cell at `at`, clockwise seen from above.
void AddUpQuad(std::vector<glm::vec3>& vertices, std::vector<std::int32_t>& triangles,
               glm::vec3 at) {
    // Taken before the insert, so the new indices start at the first of the four added vertices.
    const auto n = static_cast<std::int32_t>(vertices.size());
    vertices.insert(vertices.end(),
                    {at + glm::vec3(-0.5f, 0.5f, 0.5f), at + glm::vec3(0.5f, 0.5f, 0.5f),
                     at + glm::vec3(0.5f, 0.5f, -0.5f), at + glm::vec3(-0.5f, 0.5f, -0.5f)});
    triangles.insert(triangles.end(), {n, n + 1, n + 2, n, n + 2, n + 3});
}

} // namespace

TEST(PackedMesh, PositionsTakeTheFinestScaleThatFitsAndHalvesComeBackExactly) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<glm::vec3> positions;
        // The positions are scaled by 2 to this power. 15.5 * 2^11 = 31744 fits a signed 16-bit
        // value and 2^12 would give 63488; likewise 127.5 * 2^8 = 32640. All-zero positions stop
        // at 14, and -1 means that no scale fits, as for 40000 or NaN.
        int shift;
    } cases[] = {
        {{{-0.5f, 0.0f, 9.5f}, {15.5f, 3.25f, 0.0f}}, 11}, // a chunk, a fence reaching out
        {{{100.0f, -127.5f, 0.0f}}, 8},                    // far out, still 16 bits
        {{{0.0f, 0.0f, 0.0f}}, 14},
        {{{40000.0f, 0.0f, 0.0f}}, -1},
        {{{0.0f, nan, 0.0f}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        const int shift = PositionShiftFor(c.positions);
        EXPECT_EQ(shift, c.shift);
        if (shift < 0)
            continue;
        const PackedMesh packed = Pack(c.positions, {}, {}, {}, {}, shift, 1.0f);
        // Exact equality holds because halves and quarters are whole steps at these scales: 3.25 *
        // 2048 = 6656.
        EXPECT_EQ(packed.Positions(), c.positions);
    }
    // Thirds and tenths land within half a step.
    const std::vector<glm::vec3> odd = {{1.0f / 3.0f, 9.1f, 2.3f}};
    // The largest value, 9.1, gives shift 11 (9.1 * 2048 is about 18637, and doubling it
    // overflows), hence the step of 1/2048 in the tolerance below.
    const PackedMesh packed = Pack(odd, {}, {}, {}, {}, PositionShiftFor(odd), 1.0f);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(packed.Positions()[0][axis], odd[0][axis], 0.5f / 2048.0f);
}

TEST(PackedMesh, AxisNormalsAreExactAndOthersWithinADegree) {
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            EXPECT_EQ(DecodeNormal(EncodeNormal(n)), n);
        }
    // Directions all round the sphere, the lower half folded included.
    for (int i = 0; i < 400; ++i) {
        // Runs from 0.9975 down to -0.9975 in steps of 0.005, so it covers both halves without
        // landing on a pole.
        const float z = 1.0f - (static_cast<float>(i) + 0.5f) / 200.0f;
        const float angle = static_cast<float>(i) * 2.39996f;
        // Radius of the circle at height z, which makes n unit length, so the dot product below is
        // the cosine of the error angle. A larger cosine means a smaller error.
        const float r = std::sqrt(1.0f - z * z);
        const glm::vec3 n(r * std::cos(angle), r * std::sin(angle), z);
        const float cosine = glm::dot(DecodeNormal(EncodeNormal(n)), n);
        EXPECT_GT(cosine, std::cos(glm::radians(1.0f))) << n.x << " " << n.y << " " << n.z;
    }
    // A zero vector has no direction to encode; it comes back as straight up.
    EXPECT_EQ(DecodeNormal(EncodeNormal(glm::vec3(0.0f))), glm::vec3(0, 1, 0));
}

TEST(PackedMesh, MeshKeepsWhatTheFloatFormWouldDraw) {
    std::vector<glm::vec3> vertices;
    std::vector<std::int32_t> triangles;
    AddUpQuad(vertices, triangles, {2, 3, 4});
    AddUpQuad(vertices, triangles, {3, 3, 4});
    triangles.insert(triangles.end(), {0, 1, 99}); // points past the vertices
    const std::vector<glm::u8vec4> uv(8, glm::u8vec4(7, 52, 1, 0));
    Mesh mesh;
    mesh.SetPacked(vertices, triangles, uv, {}, 1.0f / 60.0f);

    ASSERT_TRUE(mesh.packed());
    const PackedMesh& packed = mesh.packedLists();
    EXPECT_EQ(packed.Positions(), vertices);
    // The last three indices are the triangle naming vertex 99 of eight. Dropping it leaves two
    // whole quads, so the list can still go without indices.
    EXPECT_EQ(packed.Indices(), std::vector<std::int32_t>(triangles.begin(), triangles.end() - 3));
    EXPECT_TRUE(packed.quads) << "two whole quads need no index list";
    EXPECT_TRUE(packed.shortIndices.empty());
    EXPECT_TRUE(packed.colors.empty());
    for (const PackedVertex& v : packed.vertices) {
        EXPECT_EQ(DecodeNormal(v.normal), glm::vec3(0, 1, 0));
        EXPECT_EQ(v.uv, (std::array<std::uint8_t, 4>{7, 52, 1, 0}));
    }
    EXPECT_EQ(mesh.vertexCount(), 8u);
    EXPECT_EQ(mesh.indexCount(), 12u);
    // The second quad is centred at x 3 and reaches half a unit further.
    EXPECT_FLOAT_EQ(mesh.bounds().max.x, 3.5f);
    // Packed data replaces the float lists, so vertices() is empty while vertexCount() still gives
    // 8.
    EXPECT_TRUE(mesh.vertices().empty());

    // Given back after upload, the counts and bounds stay for culling and drawing.
    mesh.releaseListsAfterUpload = true;
    mesh.ListsUploaded();
    EXPECT_EQ(mesh.packedLists().vertices.capacity(), 0u);
    EXPECT_EQ(mesh.vertexCount(), 8u);
    EXPECT_EQ(mesh.indexCount(), 12u);
}

// Only lists that are exactly whole quads in order go without indices.
TEST(PackedMesh, OtherTriangleListsKeepTheirIndicesInSixteenBits) {
    std::vector<glm::vec3> vertices;
    std::vector<std::int32_t> quads;
    AddUpQuad(vertices, quads, {0, 0, 0});
    AddUpQuad(vertices, quads, {1, 0, 0});
    // The same eight vertices serve each list. The quad form stands for 0, 1, 2, 0, 2, 3 repeated
    // with 4 added per quad, and a list that departs from it must be stored to draw the same
    // triangles in the same order.
    const std::vector<std::int32_t> lists[] = {
        {0, 1, 2},                            // half a quad
        {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6}, // the second quad wound otherwise
        {4, 5, 6, 4, 6, 7, 0, 1, 2, 0, 2, 3}, // quads out of order
    };
    for (const auto& triangles : lists) {
        Mesh mesh;
        mesh.SetPacked(vertices, triangles, {}, {}, 1.0f);
        EXPECT_FALSE(mesh.packedLists().quads);
        EXPECT_EQ(mesh.packedLists().shortIndices,
                  std::vector<std::uint16_t>(triangles.begin(), triangles.end()));
    }
}

TEST(PackedMesh, ColoursOnlyWhenEveryVertexHasOne) {
    std::vector<glm::vec3> vertices;
    std::vector<std::int32_t> triangles;
    AddUpQuad(vertices, triangles, {0, 0, 0});
    Mesh mesh;
    const std::vector<glm::vec4> four(4, glm::vec4(0.05f, 0.24f, 0.62f, 1.0f));
    mesh.SetPacked(vertices, triangles, {}, four, 1.0f);
    ASSERT_EQ(mesh.packedLists().colors.size(), 4u);
    // Each channel is scaled by 65535 and rounded to the nearest: 0.05 gives 3276.75, stored as
    // 3277, and 0.24 gives 15728.4, stored as 15728.
    EXPECT_EQ(mesh.packedLists().colors[0],
              (std::array<std::uint16_t, 4>{3277, 15728, 40632, 65535}));
    // Three colours for four vertices cannot be matched up, so they are ignored. The four colours
    // of the earlier call must not linger either.
    mesh.SetPacked(vertices, triangles, {}, std::vector<glm::vec4>(3), 1.0f);
    EXPECT_TRUE(mesh.packedLists().colors.empty());
}

TEST(PackedMesh, ManyVerticesTakeLongIndices) {
    std::vector<glm::vec3> vertices;
    std::vector<std::int32_t> triangles;
    for (int i = 0; i < 16400; ++i) // 65,600 vertices
        AddUpQuad(vertices, triangles,
                  glm::vec3(static_cast<float>(i % 100), static_cast<float>(i / 100 % 50),
                            static_cast<float>(i / 5000)));
    Mesh mesh;
    mesh.SetPacked(vertices, triangles, {}, {}, 1.0f);
    EXPECT_TRUE(mesh.packedLists().shortIndices.empty());
    // The highest index is 65,599, which does not fit in 16 bits; an index that wrapped round
    // would differ here.
    EXPECT_EQ(mesh.packedLists().Indices(), triangles);
}

// A mesh reaching beyond 16-bit positions is kept, as floats, with the same texture coordinates.
TEST(PackedMesh, TooFarOutStaysFloat) {
    std::vector<glm::vec3> vertices;
    std::vector<std::int32_t> triangles;
    // Even at shift 0, a position of 50000 is beyond the 32767 of a signed 16-bit value.
    AddUpQuad(vertices, triangles, {50000, 0, 0});
    const std::vector<glm::u8vec4> uv(4, glm::u8vec4(3, 2, 1, 1));
    Mesh mesh;
    mesh.SetPacked(vertices, triangles, uv, {}, 0.25f);
    EXPECT_FALSE(mesh.packed());
    EXPECT_EQ(mesh.vertices(), vertices);
    EXPECT_EQ(mesh.triangles(), triangles);
    // The first two bytes plus the last two, times the scale: (3 + 1) * 0.25 = 1.0 and (2 + 1) *
    // 0.25 = 0.75.
    EXPECT_EQ(mesh.uv(), std::vector<glm::vec2>(4, glm::vec2(1.0f, 0.75f)));
    // No normals were passed in; on the float path they are worked out from the triangles as well.
    EXPECT_EQ(mesh.normals(), std::vector<glm::vec3>(4, glm::vec3(0, 1, 0)));
}
