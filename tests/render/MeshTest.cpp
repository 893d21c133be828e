/*
 * Checks the float lists of a mesh, then the boxes and view volume that culling relies on. The
 * mesh cases start from one quad of four vertices and two triangles, change it, and read back
 * lists, counts, bounds and version. Boxes start empty, grow point by point, and are then moved by
 * a matrix or tested against a frustum.
 */
#include "engine/render/Mesh.h"

#include "engine/render/Bounds.h"
#include "engine/render/Frustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

namespace {

// A block's south face at the origin: clockwise seen from the south (-z).
Mesh SouthFace() {
    Mesh mesh;
    const glm::vec3 v[] = {
        {-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}};
    const std::int32_t t[] = {0, 1, 2, 0, 2, 3};
    mesh.SetVertices(v);
    mesh.SetTriangles(t);
    return mesh;
}

} // namespace

TEST(Mesh, NormalsOfClockwiseFacesPointOutOfTheBlock) {
    Mesh mesh = SouthFace();
    mesh.RecalculateNormals();
    // For the first triangle the edges from vertex 0 are (0, 1, 0) and (1, 1, 0), whose cross
    // product is (0, 0, -1). Swapping two indices would flip the sign.
    for (const auto& n : mesh.normals())
        EXPECT_EQ(n, glm::vec3(0, 0, -1));
}

TEST(Mesh, TrianglesPointingPastTheVerticesAreDropped) {
    Mesh mesh = SouthFace();
    // The second triangle names vertex 9 of four and the third a negative index. Each bad index
    // drops its whole triangle, so the later indices stay in step.
    const std::int32_t t[] = {0, 1, 2, 0, 2, 9, 3, -1, 0};
    mesh.SetTriangles(t);
    EXPECT_EQ(mesh.triangles(), (std::vector<std::int32_t>{0, 1, 2}));
}

TEST(Mesh, ChangesRaiseTheVersionAndClearEmpties) {
    Mesh mesh = SouthFace();
    auto before = mesh.version();
    mesh.Clear();
    EXPECT_GT(mesh.version(), before);
    EXPECT_EQ(mesh.vertexCount(), 0u);
    EXPECT_TRUE(mesh.bounds().empty);
}

// A chunk mesh gives its lists back once uploaded and still counts as drawn; other meshes keep
// theirs.
TEST(Mesh, OnlyMeshesThatAskGiveTheirListsBackAfterUpload) {
    for (bool release : {false, true}) {
        Mesh mesh = SouthFace();
        mesh.SetUVs(std::vector<glm::vec2>(4));
        mesh.RecalculateNormals();
        mesh.releaseListsAfterUpload = release;
        const auto version = mesh.version();
        mesh.ListsUploaded();
        EXPECT_EQ(mesh.vertexCount(), 4u);
        EXPECT_EQ(mesh.version(), version) << "nothing to upload again";
        EXPECT_FLOAT_EQ(mesh.bounds().max.x, 0.5f);
        const std::size_t kept = release ? 0u : 4u;
        EXPECT_EQ(mesh.vertices().size(), kept);
        EXPECT_EQ(mesh.normals().size(), kept);
        EXPECT_EQ(mesh.uv().size(), kept);
        EXPECT_EQ(mesh.triangles().size(), release ? 0u : 6u);
        // Capacity, not just size, must reach zero, since a cleared vector may still hold its
        // memory.
        EXPECT_EQ(mesh.vertices().capacity(), kept);
    }
}

TEST(Mesh, CombineMovesEachPartByItsTransform) {
    Mesh a = SouthFace(), b = SouthFace();
    Mesh combined;
    Mesh::CombineInstance parts[] = {{&a, glm::mat4(1.0f)},
                                     {&b, glm::translate(glm::mat4(1.0f), {0, 10, 0})}};
    combined.CombineMeshes(parts);
    ASSERT_EQ(combined.vertexCount(), 8u);
    EXPECT_EQ(combined.triangles().size(), 12u);
    // Index 6 is the first one of the second part: its own 0 plus the four vertices of the first
    // part.
    EXPECT_EQ(combined.triangles()[6], 4);
    EXPECT_FLOAT_EQ(combined.bounds().max.y, 10.5f);
    // Neither part has texture coordinates, yet the combined list is filled to one per vertex.
    EXPECT_EQ(combined.uv().size(), 8u);
}

TEST(Bounds, TransformedBoxCoversTheRotatedCorners) {
    Bounds box;
    box.Encapsulate({-1, -1, -1});
    box.Encapsulate({1, 1, 1});
    glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), {5, 0, 0}), glm::radians(45.0f),
                              glm::vec3(0, 1, 0));
    Bounds moved = box.Transformed(m);
    // Turned 45 degrees about y, the corner (1, 1, 1) reaches sqrt(2) along an axis, beyond the
    // original 1, and the centre was moved to x = 5.
    EXPECT_NEAR(moved.max.x, 5.0f + std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(moved.min.z, -std::sqrt(2.0f), 1e-4f);
}

TEST(Frustum, KeepsBoxesInViewAndDropsThoseBehindOrBeyond) {
    glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.3f, 50.0f);
    Frustum frustum(projection); // camera at the origin looking along +z
    auto box = [](glm::vec3 c) {
        Bounds b;
        b.Encapsulate(c - glm::vec3(0.5f));
        b.Encapsulate(c + glm::vec3(0.5f));
        return b;
    };
    EXPECT_TRUE(frustum.Intersects(box({0, 0, 10})));
    // The box spans z 49.7 to 50.7 around the far plane at 50, so touching the volume is enough.
    EXPECT_TRUE(frustum.Intersects(box({0, 0, 50.2f}))) << "straddling the far plane";
    EXPECT_FALSE(frustum.Intersects(box({0, 0, -5})));
    EXPECT_FALSE(frustum.Intersects(box({0, 0, 60})));
    // At z 10 the 60 degree view is about 5.8 wide to each side, while this box starts at x 19.5.
    EXPECT_FALSE(frustum.Intersects(box({20, 0, 10})));
    EXPECT_FALSE(frustum.Intersects(Bounds{}));
}
