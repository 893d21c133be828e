#include "engine/physics/bullet/CellMeshShape.h"

#include "physics/VoxelSoup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <limits>
#include <span>

namespace {

using engine::physics::CellMeshShape;

class Collect : public btTriangleCallback {
public:
    void processTriangle(btVector3*, int, int index) override { found.push_back(index); }
    std::vector<int> found;
};

bool BoxTouches(const std::vector<glm::vec3>& v, const std::vector<std::int32_t>& idx, int tri,
                glm::vec3 lo, glm::vec3 hi) {
    glm::vec3 a = v[idx[3 * tri]], b = v[idx[3 * tri + 1]], c = v[idx[3 * tri + 2]];
    glm::vec3 tlo = glm::min(a, glm::min(b, c)), thi = glm::max(a, glm::max(b, c));
    return tlo.x <= hi.x && thi.x >= lo.x && tlo.y <= hi.y && thi.y >= lo.y && tlo.z <= hi.z &&
           thi.z >= lo.z;
}

// Box queries report every triangle whose bounds meet the box, each once, including large
// triangles that span many cells.
TEST(CellMeshShape, BoxQueriesFindExactlyTheTrianglesWhoseBoundsMeetTheBox) {
    auto soup = physics_test::BuildSoup({-4, 0, -4}, {4, 3, 4}, [](glm::ivec3 c) {
        return c.x >= -4 && c.x <= 4 && c.z >= -4 && c.z <= 4 && c.y >= 0 &&
               c.y <= ((c.x + 2 * c.z) & 3);
    });
    // A slanted triangle over a few cells, and a big one across the whole field.
    const auto base = static_cast<std::int32_t>(soup.vertices.size());
    soup.vertices.insert(soup.vertices.end(), {{-1.2f, 1.1f, -1.3f},
                                               {-1.2f, 2.4f, 1.1f},
                                               {1.3f, 1.9f, 1.1f},
                                               {-4, 0.2f, -4},
                                               {-4, 3.7f, 4},
                                               {4, 2.1f, 4}});
    soup.indices.insert(soup.indices.end(),
                        {base, base + 1, base + 2, base + 3, base + 4, base + 5});
    CellMeshShape shape;
    ASSERT_EQ(shape.Build(soup.vertices, soup.indices), 0);

    const int triangles = static_cast<int>(soup.indices.size() / 3);
    for (int i = 0; i < 300; ++i) {
        const float f = static_cast<float>(i);
        const glm::vec3 lo(std::fmod(f * 1.37f, 10.0f) - 5.0f, std::fmod(f * 0.73f, 5.0f) - 1.0f,
                           std::fmod(f * 2.11f, 10.0f) - 5.0f);
        const glm::vec3 hi = lo + glm::vec3(std::fmod(f * 0.31f, 3.0f), std::fmod(f * 0.57f, 2.0f),
                                            std::fmod(f * 0.91f, 3.0f));
        Collect collect;
        shape.processAllTriangles(&collect, {lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z});
        std::vector<int> found = collect.found;
        std::sort(found.begin(), found.end());
        ASSERT_TRUE(std::adjacent_find(found.begin(), found.end()) == found.end()) << "twice";
        // Faces exactly on a box side may come or not; everything clearly inside must come.
        const glm::vec3 in(2e-4f);
        for (int t = 0; t < triangles; ++t) {
            const bool listed = std::binary_search(found.begin(), found.end(), t);
            if (BoxTouches(soup.vertices, soup.indices, t, lo + in, hi - in)) {
                ASSERT_TRUE(listed) << "missing triangle " << t << " query " << i;
            }
            if (!BoxTouches(soup.vertices, soup.indices, t, lo - in, hi + in)) {
                ASSERT_FALSE(listed) << "extra triangle " << t << " query " << i;
            }
        }
    }
}

class CollectCorners : public btTriangleCallback {
public:
    void processTriangle(btVector3* corners, int, int index) override {
        for (int k = 0; k < 3; ++k)
            found.push_back({index, glm::vec3(corners[k].x(), corners[k].y(), corners[k].z())});
    }
    std::vector<std::pair<int, glm::vec3>> found;
};

bool SameBits(const glm::vec3& a, const glm::vec3& b) {
    return std::signbit(a.x) == std::signbit(b.x) && std::signbit(a.y) == std::signbit(b.y) &&
           std::signbit(a.z) == std::signbit(b.z) && a == b;
}

// Every triangle hands out exactly the corners it was given, whether they lie on the lattice
// of block corners (stored small) or not: a negative zero, a fence's 0.1, a corner far out.
TEST(CellMeshShape, CornersComeBackExactlyOnAndOffTheLattice) {
    auto soup = physics_test::BuildSoup({-4, 0, -4}, {4, 3, 4},
                                        [](glm::ivec3 c) { return c.y <= ((c.x + 2 * c.z) & 3); });
    const std::size_t latticeTriangles = soup.indices.size() / 3;
    const auto base = static_cast<std::int32_t>(soup.vertices.size());
    soup.vertices.insert(soup.vertices.end(), {{-0.0f, 5.0f, 0.0f},
                                               {0.0f, 5.0f, 1.0f},
                                               {1.0f, 5.0f, -0.0f},
                                               {0.0f, 5.0f, 0.0f},
                                               {0.1f, 4.9f, 0.3f},
                                               {600.0f, 5.0f, 0.015625f}});
    soup.indices.insert(soup.indices.end(), {base, base + 1, base + 2, base + 3, base + 2, base + 1,
                                             base + 4, base + 1, base + 5});
    for (const bool withOffLattice : {false, true}) {
        const std::size_t triangles = withOffLattice ? soup.indices.size() / 3 : latticeTriangles;
        CellMeshShape shape;
        ASSERT_EQ(shape.Build(soup.vertices, std::span(soup.indices).first(3 * triangles)), 0);
        EXPECT_LT(shape.StorageBytes(), triangles * 3 * sizeof(btVector3));

        CollectCorners collect;
        shape.processAllTriangles(&collect, {-10, -10, -10}, {700, 10, 10});
        ASSERT_EQ(collect.found.size(), 3 * triangles);
        for (std::size_t i = 0; i < collect.found.size(); ++i) {
            const auto& [index, corner] = collect.found[i];
            const auto given = soup.vertices[static_cast<std::size_t>(
                soup.indices[3 * static_cast<std::size_t>(index) + i % 3])];
            ASSERT_TRUE(SameBits(corner, given)) << "triangle " << index << " corner " << i % 3;
        }
    }
}

struct Answers {
    int skipped = 0;
    btVector3 lo, hi;
    std::vector<std::pair<int, glm::vec3>> corners; // from a box query over everything
    std::vector<CellMeshShape::RayResult> rays;
};

Answers AnswersOf(std::span<const glm::vec3> vertices, std::span<const std::int32_t> indices) {
    Answers answers;
    CellMeshShape shape;
    answers.skipped = shape.Build(vertices, indices);
    shape.getAabb(btTransform::getIdentity(), answers.lo, answers.hi);
    CollectCorners collect;
    shape.processAllTriangles(&collect, {-600, -600, -600}, {600, 600, 600});
    answers.corners = collect.found;
    for (int i = 0; i < 40; ++i) {
        const float f = static_cast<float>(i);
        const btVector3 from(std::fmod(f * 1.37f, 9.0f) - 4.5f, 6.0f,
                             std::fmod(f * 2.11f, 9.0f) - 4.5f);
        const btVector3 to = from + btVector3(std::fmod(f * 0.7f, 3.0f) - 1.5f, -12.0f,
                                              std::fmod(f * 0.3f, 2.0f) - 1.0f);
        CellMeshShape::RayResult hit;
        shape.RayNearest(from, to, i % 3 == 0, hit);
        answers.rays.push_back(hit);
    }
    return answers;
}

// Block faces come as two triangles over every four vertices in turn, and such a list is kept
// without an index list of its own. Whatever its corners, it must answer exactly as the same
// triangles do when they arrive any other way: the same count left out, the same bounds,
// corners and hits.
TEST(CellMeshShape, AListOfQuadsAnswersExactlyAsTheSameTrianglesGivenOtherwise) {
    const auto field = physics_test::BuildSoup({-4, 0, -4}, {4, 3, 4}, [](glm::ivec3 c) {
        return c.x >= -4 && c.x <= 4 && c.z >= -4 && c.z <= 4 && c.y >= 0 &&
               c.y <= ((c.x + 2 * c.z) & 3);
    });
    struct Row {
        const char* name;
        std::size_t vertex; // a field vertex to change, or beyond them for none
        int axis;
        float value;
        std::vector<glm::vec3> extraQuad; // four more corners, or none
        int skipped;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::size_t none = field.vertices.size();
    // Corners 5, 6 and 7 sit in the three lanes of four of a group of four corners.
    const std::vector<Row> rows = {
        {"block faces", none, 0, 0, {}, 0},
        {"an x off the lattice", 5, 0, 0.1f, {}, 0},
        {"a y off the lattice", 6, 1, 1.0f / 3, {}, 0},
        {"a z off the lattice", 7, 2, -0.3f, {}, 0},
        {"the last corner far away", none - 1, 2, 600.0f, {}, 0},
        {"a negative zero", 6, 0, -0.0f, {}, 0},
        {"a corner that is not a number", 8, 1, nan, {}, 2},
        // (0, 1, 2) on one line, its middle corner beyond the rest of the mesh.
        {"a quad half without area", none, 0, 0, {{0, 9, 0}, {8, 9, 0}, {4, 9, 0}, {0, 9, 2}}, 1},
        {"a quad without area", none, 0, 0, {{0, 9, 0}, {0, 9, 0}, {0, 9, 0}, {0, 9, 0}}, 2},
        {"one lattice step across",
         none,
         0,
         0,
         {{0, 9, 0}, {0, 9, 0.015625f}, {0.015625f, 9, 0}, {0.015625f, 9, -0.015625f}},
         0},
        {"a quad wider than 64 units",
         none,
         0,
         0,
         {{-300, -1, -300}, {-300, -1, 300}, {300, -1, 300}, {300, -1, -300}},
         0},
        {"a wide quad half without area",
         none,
         0,
         0,
         {{-300, -1, -300}, {300, -1, 300}, {0, -1, 0}, {300, -1, -300}},
         1},
        // In lattice steps the cross product of (0, 1, 2) is 8192 * 4096 - 8283 * 4051 = -1,
        // but each product rounds to 2^25 in floats: the float test finds no area.
        {"a wide quad half whose area rounds away",
         none,
         0,
         0,
         {{-100, 0, -100}, {29.421875f, 0, 28}, {-36, 0, -36.703125f}, {-100, 0, -99}},
         1},
    };
    for (const Row& row : rows) {
        physics_test::Soup quads = field;
        if (row.vertex < none)
            quads.vertices[row.vertex][row.axis] = row.value;
        if (!row.extraQuad.empty()) {
            const auto base = static_cast<std::int32_t>(quads.vertices.size());
            quads.vertices.insert(quads.vertices.end(), row.extraQuad.begin(), row.extraQuad.end());
            for (int i : {0, 1, 2, 0, 2, 3})
                quads.indices.push_back(base + i);
        }
        const Answers asQuads = AnswersOf(quads.vertices, quads.indices);
        // With a corner off the lattice that no triangle names, each corner is stored as it
        // comes, one triangle at a time.
        physics_test::Soup otherwise = quads;
        otherwise.vertices.push_back({0.3f, 0, 0});
        const Answers asTriangles = AnswersOf(otherwise.vertices, otherwise.indices);

        EXPECT_EQ(asQuads.skipped, row.skipped) << row.name;
        EXPECT_EQ(asTriangles.skipped, row.skipped) << row.name;
        EXPECT_EQ(asQuads.lo, asTriangles.lo) << row.name;
        EXPECT_EQ(asQuads.hi, asTriangles.hi) << row.name;
        ASSERT_EQ(asQuads.corners.size(), asTriangles.corners.size()) << row.name;
        ASSERT_EQ(asQuads.corners.size(),
                  3 * (quads.indices.size() / 3 - static_cast<std::size_t>(row.skipped)))
            << row.name;
        for (std::size_t i = 0; i < asQuads.corners.size(); ++i) {
            const auto& [index, corner] = asQuads.corners[i];
            EXPECT_EQ(index, asTriangles.corners[i].first) << row.name;
            EXPECT_TRUE(SameBits(corner, asTriangles.corners[i].second)) << row.name;
            const glm::vec3 given = quads.vertices[static_cast<std::size_t>(
                quads.indices[3 * static_cast<std::size_t>(index) + i % 3])];
            ASSERT_TRUE(SameBits(corner, given)) << row.name << ", triangle " << index;
        }
        int hits = 0;
        for (std::size_t i = 0; i < asQuads.rays.size(); ++i) {
            const auto &a = asQuads.rays[i], &b = asTriangles.rays[i];
            EXPECT_EQ(a.fraction, b.fraction) << row.name << ", ray " << i;
            EXPECT_EQ(a.triangle, b.triangle) << row.name << ", ray " << i;
            EXPECT_EQ(a.normal, b.normal) << row.name << ", ray " << i;
            hits += a.triangle >= 0;
        }
        EXPECT_GT(hits, 30) << row.name;
    }
}

// Build only keeps the triangles: the cells are sorted by the first query that reaches the
// mesh's bounds, whichever kind it is, and a new mesh replaces a sorted one completely.
TEST(CellMeshShape, TheFirstQueryReachingTheBoundsSortsTheCellsAndANewMeshStartsOver) {
    const auto low = physics_test::Floor(0, 4);
    const auto high = physics_test::BuildSoup({0, 0, 0}, {4, 2, 4}, [](glm::ivec3 c) {
        return c.x >= 0 && c.x <= 4 && c.z >= 0 && c.z <= 4 && c.y >= 0 && c.y <= 2;
    });
    using Query = bool (*)(const CellMeshShape&);
    const std::pair<const char*, Query> queries[] = {
        {"ray",
         [](const CellMeshShape& shape) {
             CellMeshShape::RayResult hit;
             return shape.RayNearest({2, 10, 2}, {2, -10, 2}, false, hit);
         }},
        {"box",
         [](const CellMeshShape& shape) {
             Collect collect;
             shape.processAllTriangles(&collect, {1.6f, -1, 1.6f}, {2.4f, 4, 2.4f});
             return !collect.found.empty();
         }},
    };
    for (const auto& [name, query] : queries) {
        CellMeshShape shape;
        ASSERT_EQ(shape.Build(low.vertices, low.indices), 0);
        btVector3 lo, hi;
        shape.getAabb(btTransform::getIdentity(), lo, hi);
        EXPECT_EQ(lo, btVector3(-0.5f, -0.5f, -0.5f)) << name;
        EXPECT_EQ(hi, btVector3(4.5f, 0.5f, 4.5f)) << name;

        // Queries that stay clear of the bounds answer without sorting anything.
        CellMeshShape::RayResult hit;
        EXPECT_FALSE(shape.RayNearest({10, 10, 10}, {10, -10, 10}, false, hit)) << name;
        Collect away;
        shape.processAllTriangles(&away, {6, -1, 6}, {7, 1, 7});
        EXPECT_TRUE(away.found.empty()) << name;
        EXPECT_FALSE(shape.GridBuilt()) << name;

        EXPECT_TRUE(query(shape)) << name;
        EXPECT_TRUE(shape.GridBuilt()) << name;
        ASSERT_TRUE(shape.RayNearest({2, 10, 2}, {2, -10, 2}, false, hit)) << name;
        EXPECT_FLOAT_EQ(hit.fraction, 0.475f) << name;

        // An edit after the sort: the top is now at y = 2.5, and the old floor is gone.
        ASSERT_EQ(shape.Build(high.vertices, high.indices), 0);
        EXPECT_FALSE(shape.GridBuilt()) << name;
        EXPECT_TRUE(query(shape)) << name;
        ASSERT_TRUE(shape.RayNearest({2, 10, 2}, {2, -10, 2}, false, hit)) << name;
        EXPECT_FLOAT_EQ(hit.fraction, 0.375f) << name;
        EXPECT_EQ(shape.StoredTriangleCount(), static_cast<int>(high.indices.size() / 3)) << name;
        Collect underground;
        shape.processAllTriangles(&underground, {1.6f, 0.4f, 1.6f}, {2.4f, 0.6f, 2.4f});
        EXPECT_TRUE(underground.found.empty()) << name;
    }
}

// Past 65,536 corners, triangles and stored entries the index lists go four bytes wide; the
// shape answers as before.
TEST(CellMeshShape, AMeshBeyondTwoByteIndicesStillAnswersExactly) {
    auto soup = physics_test::BuildSoup({0, 0, 0}, {159, 0, 159}, [](glm::ivec3 c) {
        return c.y == 0 && c.x >= 0 && c.x < 160 && c.z >= 0 && c.z < 160 && (c.x + c.z) % 2 == 0;
    });
    const std::size_t triangles = soup.indices.size() / 3;
    ASSERT_GT(triangles, 65536u);
    CellMeshShape shape;
    ASSERT_EQ(shape.Build(soup.vertices, soup.indices), 0);

    CollectCorners collect;
    shape.processAllTriangles(&collect, {-1, -1, -1}, {161, 1, 161});
    ASSERT_EQ(collect.found.size(), 3 * triangles);
    std::vector<int> seen;
    for (std::size_t i = 0; i < collect.found.size(); i += 3)
        seen.push_back(collect.found[i].first);
    std::sort(seen.begin(), seen.end());
    EXPECT_TRUE(std::adjacent_find(seen.begin(), seen.end()) == seen.end());
    EXPECT_EQ(seen.back(), static_cast<int>(triangles) - 1);
    for (std::size_t i = 0; i < collect.found.size(); i += 997) {
        const auto& [index, corner] = collect.found[i];
        ASSERT_TRUE(
            SameBits(corner, soup.vertices[static_cast<std::size_t>(
                                 soup.indices[3 * static_cast<std::size_t>(index) + i % 3])]));
    }
    CellMeshShape::RayResult hit;
    ASSERT_TRUE(shape.RayNearest({158, 2, 158}, {158, -2, 158}, false, hit));
    EXPECT_FLOAT_EQ(hit.fraction, 0.375f);
    EXPECT_EQ(hit.normal, btVector3(0, 1, 0));
    EXPECT_FALSE(shape.RayNearest({157, 2, 158}, {157, 0.6f, 158}, false, hit));
}

TEST(CellMeshShape, BadTrianglesAreLeftOutAndCounted) {
    const std::vector<glm::vec3> v = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {2, 0, 0}};
    const std::vector<std::int32_t> indices = {0, 1, 7, 0, 2, 1, 0, 1, 3, -1, 0, 1, 0, 2};
    CellMeshShape shape;
    // Bad index, no area (collinear), negative index, and a dangling pair at the end.
    EXPECT_EQ(shape.Build(v, indices), 4);
    CellMeshShape::RayResult hit;
    EXPECT_TRUE(shape.RayNearest({0.2f, 1, 0.2f}, {0.2f, -1, 0.2f}, false, hit));
    EXPECT_FLOAT_EQ(hit.fraction, 0.5f);
    // The good triangle still answers to its place in the list given.
    Collect collect;
    shape.processAllTriangles(&collect, {-1, -1, -1}, {3, 1, 3});
    EXPECT_EQ(collect.found, std::vector<int>{1});
}

// Damaged block values reach the collider as corners at infinity, NaN or far beyond any world;
// those triangles are left out, the good one still collides, and queries from far away (an
// overflow of the cell arithmetic before) answer nothing.
TEST(CellMeshShape, TrianglesWithCornersAtInfinityOrFarAwayAreLeftOut) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<glm::vec3> v = {{0, 0, 0},    {0, 0, 1},     {1, 0, 0},
                                      {inf, 0, 0},  {0, NAN, 1},   {1.7e38f, 0, 0},
                                      {0, 0, 1e9f}, {-1e9f, 0, 0}, {0, -inf, 0}};
    const std::vector<std::int32_t> indices = {0, 1, 2, 0, 1, 3, 0, 4, 2, 0, 1,
                                               5, 0, 6, 2, 7, 1, 2, 8, 1, 2};
    CellMeshShape shape;
    EXPECT_EQ(shape.Build(v, indices), 6);
    CellMeshShape::RayResult hit;
    EXPECT_TRUE(shape.RayNearest({0.2f, 1, 0.2f}, {0.2f, -1, 0.2f}, false, hit));
    EXPECT_FALSE(shape.RayNearest({3e9f, 1, 0.2f}, {3e9f, -1, 0.2f}, false, hit));
    EXPECT_FALSE(shape.RayNearest({NAN, 1, 0.2f}, {0.2f, -1, NAN}, false, hit));
    Collect collect;
    shape.processAllTriangles(&collect, {-3e9f, -1, -3e9f}, {3e9f, 1, 3e9f});
    shape.processAllTriangles(&collect, {-inf, -inf, -inf}, {inf, inf, inf});
    EXPECT_EQ(collect.found, (std::vector<int>{0, 0}));
}

} // namespace

namespace {

// A mesh far larger than a chunk gets coarser cells, and still answers exactly.
TEST(CellMeshShape, AHugeMeshGetsCoarserCellsAndStillAnswers) {
    const std::vector<glm::vec3> v = {
        {-1500, 0.5f, -1500}, {-1500, 0.5f, 1500}, {1500, 0.5f, 1500}, {1500, 0.5f, -1500}};
    const std::vector<std::int32_t> quad = {0, 1, 2, 0, 2, 3};
    CellMeshShape shape;
    ASSERT_EQ(shape.Build(v, quad), 0);
    CellMeshShape::RayResult hit;
    ASSERT_TRUE(shape.RayNearest({1234.5f, 10, -987.25f}, {1234.5f, -10, -987.25f}, false, hit));
    EXPECT_FLOAT_EQ(hit.fraction, 0.475f);
    EXPECT_EQ(hit.normal, btVector3(0, 1, 0));
    Collect collect;
    shape.processAllTriangles(&collect, {10, 0, 10}, {11, 1, 11});
    EXPECT_EQ(collect.found.size(), 2u);
}

} // namespace
