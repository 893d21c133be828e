#include "world/MergedRenderMesh.h"

#include "WorldFixture.h"
#include "blocks/BlockStairs.h"
#include "blocks/BlockWater.h"
#include "blocks/CubeBlocks.h"
#include "blocks/PlantBlocks.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/PackedMesh.h"
#include "engine/render/atlas/AtlasLayout.h"

#include <algorithm>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

using RuVoxel::Chunk;

namespace {

// A packed mesh read back: positions, indices and each corner's atlas cell and place in it,
// tint and wave (where the mesh has them).
struct Drawn {
    std::vector<glm::vec3> v;
    std::vector<std::int32_t> t;
    std::vector<glm::vec2> cell, place;
    std::vector<glm::vec4> tint;
    std::vector<float> wave;
};

Drawn Unpack(const engine::Mesh& mesh, glm::vec3 offset = glm::vec3(0.0f)) {
    EXPECT_TRUE(mesh.packed());
    const engine::PackedMesh& packed = mesh.packedLists();
    Drawn drawn{packed.Positions(), packed.Indices(), {}, {}, {}, {}};
    for (glm::vec3& v : drawn.v)
        v += offset;
    for (const engine::PackedVertex& vertex : packed.vertices) {
        drawn.cell.emplace_back(vertex.uv[0], vertex.uv[1]);
        drawn.place.emplace_back(vertex.uv[2], vertex.uv[3]);
    }
    for (const auto& c : packed.colors)
        drawn.tint.push_back(glm::vec4(c[0], c[1], c[2], c[3]) / 65535.0f);
    for (std::uint8_t wave : packed.waves)
        drawn.wave.push_back(static_cast<float>(wave) / 255.0f);
    return drawn;
}

// Packed positions keep whole and half units exactly, others (a stair's thirds) to a few
// thousandths.
constexpr float kPackingStep = 4e-3f;

struct Hit {
    bool found = false;
    glm::vec2 uv{0.0f}; // in the atlas, as the shader samples it
    glm::vec4 tint{1.0f};
    float wave = 0.0f;
    bool atCorner = false; // the point is a corner of the triangle
};

// The triangles of `mesh` that hold `point` and face along `normal`, each with the atlas
// coordinate the shader samples there (the cell repeated over the place, where the mesh has
// cells), the tint and the wave.
std::vector<Hit> Hits(const Drawn& mesh, glm::vec3 point, glm::vec3 normal) {
    std::vector<Hit> hits;
    const auto& v = mesh.v;
    const auto& t = mesh.t;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const auto a = static_cast<std::size_t>(t[i]), b = static_cast<std::size_t>(t[i + 1]),
                   c = static_cast<std::size_t>(t[i + 2]);
        const glm::vec3 n = glm::cross(v[b] - v[a], v[c] - v[a]);
        const float area2 = glm::length(n);
        if (area2 == 0.0f || glm::dot(n / area2, normal) < 0.999f ||
            std::fabs(glm::dot(n / area2, point - v[a])) > kPackingStep)
            continue;
        const float wa = glm::dot(glm::cross(v[b] - point, v[c] - point), n) / (area2 * area2);
        const float wb = glm::dot(glm::cross(v[c] - point, v[a] - point), n) / (area2 * area2);
        const float wc = 1.0f - wa - wb;
        if (wa < -kPackingStep || wb < -kPackingStep || wc < -kPackingStep)
            continue;
        Hit hit{true};
        hit.atCorner = std::max({wa, wb, wc}) > 1.0f - kPackingStep;
        if (!mesh.cell.empty()) {
            EXPECT_EQ(mesh.cell[a], mesh.cell[b]);
            EXPECT_EQ(mesh.cell[a], mesh.cell[c]);
            const glm::vec2 place = mesh.place[a] * wa + mesh.place[b] * wb + mesh.place[c] * wc;
            hit.uv = (mesh.cell[a] + glm::fract(place)) /
                     static_cast<float>(engine::atlas::kCellsPerSide);
        }
        if (!mesh.tint.empty())
            hit.tint = mesh.tint[a] * wa + mesh.tint[b] * wb + mesh.tint[c] * wc;
        if (!mesh.wave.empty())
            hit.wave = mesh.wave[a] * wa + mesh.wave[b] * wb + mesh.wave[c] * wc;
        hits.push_back(hit);
    }
    return hits;
}

Hit Find(const Drawn& mesh, glm::vec3 point, glm::vec3 normal) {
    const std::vector<Hit> hits = Hits(mesh, point, normal);
    return hits.empty() ? Hit{} : hits.front();
}

float Area(const std::vector<glm::vec3>& v, const std::vector<std::int32_t>& t) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
        area +=
            0.5f * glm::length(glm::cross(
                       v[static_cast<std::size_t>(t[i + 1])] - v[static_cast<std::size_t>(t[i])],
                       v[static_cast<std::size_t>(t[i + 2])] - v[static_cast<std::size_t>(t[i])]));
    return area;
}

class MergedRenderMeshTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        chunk = &AddChunk(0, 0);
        RunFrames(1);
    }

    // The unmerged lists of every block of `of` (the test's chunk by default) that the filter
    // picks, as each block appends them.
    MeshData Unmerged(const std::function<bool(Block&)>& picks, Chunk* of = nullptr) {
        of = of ? of : chunk;
        MeshData data;
        for (int x = 0; x < Chunk::chunkSizeX; ++x)
            for (int z = 0; z < Chunk::chunkSizeZ; ++z)
                for (int y = 0; y < Chunk::chunkSizeY; ++y)
                    if (const BlockRef& block = of->Peek(x, y, z); block && picks(*block))
                        block->BlockData(of, x, y, z, &data);
        return data;
    }

    // Every point of every unmerged face is covered by a merged face looking the same way that
    // samples the same texel with the same tint and wave, no more area is drawn than before but for
    // the overlaps at the edges, and each facing range holds only faces of its direction, on the
    // side of its plane.
    static void ExpectSamePicture(const MeshData& unmerged, const engine::Mesh& mesh,
                                  bool overlapping) {
        const Drawn merged = Unpack(mesh);
        const Drawn listed{unmerged.vertices, unmerged.triangles, {}, {},
                           unmerged.colors,   unmerged.waves};
        ASSERT_EQ(unmerged.vertices.size() % 4, 0u);
        const std::array<glm::vec2, 3> samples = {{{0.3f, 0.6f}, {0.8f, 0.15f}, {0.5f, 0.5f}}};
        for (std::size_t q = 0; q < unmerged.vertices.size(); q += 4) {
            const glm::vec3* c = &unmerged.vertices[q];
            const glm::vec2* uv = &unmerged.uv[q];
            const glm::vec3 normal = glm::normalize(glm::cross(c[1] - c[0], c[2] - c[0]));
            for (glm::vec2 s : samples) {
                auto blend = [&](auto p) {
                    return (p[0] * (1 - s.x) + p[1] * s.x) * (1 - s.y) +
                           (p[3] * (1 - s.x) + p[2] * s.x) * s.y;
                };
                const glm::vec3 point = blend(c);
                const Hit hit = Find(merged, point, normal);
                ASSERT_TRUE(hit.found) << "face " << q / 4 << " at (" << point.x << ", " << point.y
                                       << ", " << point.z << ") is not drawn";
                const glm::vec2 expected = blend(uv), got = hit.uv;
                EXPECT_NEAR(got.x, expected.x, 1e-4f) << "face " << q / 4;
                EXPECT_NEAR(got.y, expected.y, 1e-4f) << "face " << q / 4;
                // Tints and waves are interpolated over each triangle as drawn.
                const Hit before = Find(listed, point, normal);
                EXPECT_LT(glm::length(hit.tint - before.tint), 1e-3f) << "face " << q / 4;
                EXPECT_NEAR(hit.wave, before.wave, 1e-3f) << "face " << q / 4;
            }
        }
        const float before = Area(unmerged.vertices, unmerged.triangles);
        const float after = Area(merged.v, merged.t);
        if (overlapping) {
            EXPECT_GT(after, before - 1e-3f);
            EXPECT_LT(after, before * 1.01f);
        } else {
            EXPECT_NEAR(after, before, 1e-3f);
        }

        std::size_t covered = 0;
        for (const engine::FacingRange& range : mesh.facingRanges()) {
            EXPECT_EQ(range.firstIndex, covered);
            covered += range.indexCount;
            for (std::size_t i = range.firstIndex; i < range.firstIndex + range.indexCount;
                 i += 3) {
                const auto& v = merged.v;
                const auto& t = merged.t;
                const glm::vec3 a = v[static_cast<std::size_t>(t[i])];
                const glm::vec3 n = glm::cross(v[static_cast<std::size_t>(t[i + 1])] - a,
                                               v[static_cast<std::size_t>(t[i + 2])] - a);
                if (range.normal == glm::vec3(0.0f))
                    continue;
                EXPECT_GT(glm::dot(glm::normalize(n), range.normal), 0.999f);
                EXPECT_GE(glm::dot(range.normal, a), range.plane - kPackingStep);
            }
        }
        EXPECT_EQ(covered, merged.t.size());
    }

    // Where the outer edges of two faces run along one line, they meet corner to corner: no end
    // of one lies part way along the other, where the rasteriser could round the joint open.
    // (Block shapes off the half-block grid, a stair's steps, meet their neighbours part way
    // along as they always have.)
    static void ExpectOuterEdgesMeetCornerToCorner(const Drawn& mesh) {
        struct Edge {
            glm::vec3 from, to;
        };
        std::vector<Edge> edges;
        for (std::size_t i = 0; i + 2 < mesh.t.size(); i += 3) {
            const std::array<glm::vec3, 3> c = {mesh.v[static_cast<std::size_t>(mesh.t[i])],
                                                mesh.v[static_cast<std::size_t>(mesh.t[i + 1])],
                                                mesh.v[static_cast<std::size_t>(mesh.t[i + 2])]};
            if (glm::length(glm::cross(c[1] - c[0], c[2] - c[0])) < 1e-6f)
                continue;
            for (std::size_t e = 0; e < 3; ++e)
                edges.push_back({c[e], c[(e + 1) % 3]});
        }
        auto onGrid = [](glm::vec3 p) {
            const glm::vec3 twice = p * 2.0f;
            return !glm::any(
                glm::greaterThan(glm::abs(twice - glm::round(twice)), glm::vec3(1e-4f)));
        };
        // Outer: no triangle runs the same edge the other way.
        std::vector<Edge> outer;
        for (const Edge& e : edges)
            if (std::none_of(edges.begin(), edges.end(), [&](const Edge& other) {
                    return other.from == e.to && other.to == e.from;
                }))
                outer.push_back(e);
        for (const Edge& e : outer) {
            const glm::vec3 dir = e.to - e.from;
            const float length2 = glm::dot(dir, dir);
            for (const Edge& other : outer)
                for (const glm::vec3& end : {other.from, other.to}) {
                    if (!onGrid(end))
                        continue;
                    const float along = glm::dot(end - e.from, dir) / length2;
                    const glm::vec3 off = end - (e.from + dir * along);
                    const glm::vec3 otherDir = other.to - other.from;
                    const bool sameLine =
                        glm::length(glm::cross(otherDir, dir)) < 1e-5f * std::sqrt(length2);
                    EXPECT_FALSE(sameLine && along > 1e-4f && along < 1.0f - 1e-4f &&
                                 glm::dot(off, off) < 1e-8f)
                        << "a corner at (" << end.x << ", " << end.y << ", " << end.z
                        << ") lies along the edge from (" << e.from.x << ", " << e.from.y << ", "
                        << e.from.z << ") to (" << e.to.x << ", " << e.to.y << ", " << e.to.z
                        << ")";
                }
        }
    }

    Chunk* chunk = nullptr;
};

bool Solid(Block& block) {
    return !block.IsWater() && !block.IsTransparent();
}
bool Water(Block& block) {
    return block.IsWater();
}
bool NoWalk(Block& block) {
    return block.IsTransparent() && !block.ShouldCollide();
}
bool Walkable(Block& block) {
    return block.IsTransparent() && block.ShouldCollide();
}

} // namespace

TEST_F(MergedRenderMeshTest, FacesJoinOnlyWhereTheyShowTheSameCellTheSameWay) {
    struct Case {
        std::string name;
        std::function<void()> build;
        std::size_t solidVertices; // joined as far as they go; 0: not checked
    };
    const std::vector<Case> cases = {
        {"a slab of one kind: one face a side",
         [this] {
             for (int x = 1; x <= 3; ++x)
                 for (int z = 2; z <= 3; ++z)
                     Fill(x, 5, z, MakeRef<BlockSand>());
         },
         24},
        {"grass on sand: tops join, sides stay apart by kind",
         [this] {
             for (int x = 1; x <= 4; ++x) {
                 Fill(x, 5, 2, MakeRef<BlockSand>());
                 Fill(x, 6, 2, MakeRef<BlockGrass>());
             }
         },
         // each row: its open top or bottom, two long sides, two ends
         2 * 5 * 4},
        {"a checkerboard of two kinds: nothing joins",
         [this] {
             for (int x = 0; x < 4; ++x)
                 for (int z = 0; z < 4; ++z)
                     Fill(x, 1, z,
                          (x + z) % 2 == 0 ? BlockRef(MakeRef<BlockSand>())
                                           : BlockRef(MakeRef<BlockGravel>()));
         },
         0},
        {"a glass wall beside a sand wall",
         [this] {
             for (int x = 2; x <= 4; ++x)
                 for (int y = 1; y <= 3; ++y) {
                     Fill(x, y, 7, MakeRef<BlockGlass>());
                     Fill(x, y, 8, MakeRef<BlockSand>());
                 }
         },
         0},
        {"a grass floor from side to side round a strip and specks of sand",
         [this] {
             for (int x = 0; x < Chunk::chunkSizeX; ++x)
                 for (int z = 0; z < 6; ++z) {
                     const bool sand =
                         (x == 4 && z >= 1 && z <= 4) || (x == 2 && z == 3) || (x == 7 && z == 2);
                     Fill(x, 1, z,
                          sand ? BlockRef(MakeRef<BlockSand>()) : BlockRef(MakeRef<BlockGrass>()));
                 }
         },
         0},
        {"stairs, a tall wall at the chunk's edge and plants",
         [this] {
             for (int y = 1; y <= 12; ++y)
                 for (int z = 0; z < 10; ++z)
                     Fill(9, y, z, MakeRef<BlockStoneBrick>());
             Fill(5, 1, 5, MakeRef<BlockStairs>());
             Fill(6, 1, 5, MakeRef<BlockSand>());
             Fill(6, 2, 5, MakeRef<BlockFlower>());
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chunk->blocks.assign(chunk->blocks.size(), nullptr);
        c.build();
        chunk->RebuildMeshesNow();
        // As the chunk draws them (joined and stitched), and joined as far as they go with and
        // without overlaps.
        using Picks = bool (*)(Block&);
        const std::array<std::pair<Picks, engine::MeshFilter*>, 3> meshes = {
            {{Solid, chunk->filter},
             {NoWalk, chunk->transparentNoWalkFilter},
             {Walkable, chunk->transparentFilter}}};
        for (const auto& [picks, filter] : meshes) {
            if (!filter || filter->mesh().vertexCount() == 0)
                continue;
            const MeshData unmerged = Unmerged(picks);
            ExpectSamePicture(unmerged, filter->mesh(), false);
            ExpectOuterEdgesMeetCornerToCorner(Unpack(filter->mesh()));
            for (bool overlap : {false, true}) {
                engine::Mesh joined;
                WriteMergedRenderMesh(unmerged, joined, {64, overlap});
                ExpectSamePicture(unmerged, joined, overlap);
                if (picks == Solid && c.solidVertices != 0) {
                    EXPECT_EQ(joined.vertexCount(), c.solidVertices);
                }
            }
        }
    }
}

TEST(MergedRenderMesh, ListsNotMadeOfQuadsAreStillDrawnWithTheirCells) {
    // One triangle of atlas cell (2, 3) from the bottom left, with no packed uvs: unmerged.
    MeshData data;
    const float s = 1.0f / static_cast<float>(engine::atlas::kCellsPerSide);
    for (glm::vec3 corner : {glm::vec3(0, 0, 0), glm::vec3(0, 1, 0), glm::vec3(1, 1, 0)})
        data.AddVertex(corner);
    data.uv = {{2 * s, 3 * s}, {2 * s, 4 * s}, {3 * s, 4 * s}};
    for (std::int32_t i : {0, 1, 2})
        data.AddTriangle(i);
    engine::Mesh mesh;
    WriteMergedRenderMesh(data, mesh, {});
    const Drawn drawn = Unpack(mesh);
    ASSERT_EQ(drawn.t.size(), 3u);
    EXPECT_EQ(drawn.cell, (std::vector<glm::vec2>(3, {2, 3})));
    EXPECT_EQ(drawn.place, (std::vector<glm::vec2>{{0, 0}, {0, 1}, {1, 1}}));
    ASSERT_EQ(mesh.facingRanges().size(), 1u);
    EXPECT_EQ(mesh.facingRanges()[0].normal, glm::vec3(0.0f)) << "always drawn";
}

// Open water joins into large level faces; by the shore each corner keeps its tint and bobs as
// before. No corner may lie along another face's edge, in a chunk or across the border to the
// next: the rasteriser could round the edges apart and leave a pixel undrawn, and a bobbing
// corner would open a crack.
TEST_F(MergedRenderMeshTest, OpenWaterJoinsLevelAndMeetsTheBobbingShoreWithoutACrack) {
    Chunk* east = &AddChunk(Chunk::chunkSizeX, 0);
    RunFrames(1);
    const int y = 5;
    for (int x = 0; x < 2 * Chunk::chunkSizeX; ++x)
        for (int z = 0; z < Chunk::chunkSizeZ; ++z)
            Fill(x, y, z, MakeRef<BlockWater>());
    // An island, a shore on each side of the border and a rock in the east chunk.
    for (glm::ivec2 land : {glm::ivec2(3, 3), {3, 4}, {4, 4}, {9, 6}, {10, 2}, {15, 8}})
        Fill(land.x, y, land.y, MakeRef<BlockSand>());
    std::vector<Drawn> surfaces;
    for (Chunk* of : {chunk, east}) {
        SCOPED_TRACE(of == chunk ? "west" : "east");
        of->RebuildMeshesNow();
        const MeshData unmerged = Unmerged(Water, of);
        const engine::Mesh& mesh = of->waterFilter->mesh();
        ExpectSamePicture(unmerged, mesh, false);
        EXPECT_LT(mesh.vertexCount() * 2, unmerged.vertices.size()) << "open water joins";
        surfaces.push_back(Unpack(mesh, {of->worldPos.x, of->worldPos.y, of->worldPos.z}));
    }
    const glm::vec3 up(0, 1, 0);
    for (const Drawn& surface : surfaces)
        for (std::size_t i = 0; i < surface.v.size(); ++i)
            for (const Drawn& other : surfaces)
                for (const Hit& hit : Hits(other, surface.v[i], up)) {
                    ASSERT_TRUE(hit.atCorner)
                        << "(" << surface.v[i].x << ", " << surface.v[i].z << ") along an edge";
                    ASSERT_NEAR(hit.wave, surface.wave[i], 1e-3f)
                        << "at (" << surface.v[i].x << ", " << surface.v[i].z << ")";
                }
    std::size_t bobbing = 0;
    for (const Drawn& surface : surfaces)
        bobbing +=
            static_cast<std::size_t>(std::count(surface.wave.begin(), surface.wave.end(), 1.0f));
    EXPECT_GT(bobbing, 0u) << "the shore bobs";
}

// A floor across the border joins differently on each side: the corners of each side's faces on
// the border are corners of the other side's too, and every face's corner on a block's edge is
// one of the faces across that edge.
TEST_F(MergedRenderMeshTest, AFloorAcrossTheBorderMeetsCornerToCorner) {
    Chunk* east = &AddChunk(Chunk::chunkSizeX, 0);
    RunFrames(1);
    for (int x = 0; x < 2 * Chunk::chunkSizeX; ++x)
        for (int z = 0; z < Chunk::chunkSizeZ; ++z)
            Fill(x, 1, z, MakeRef<BlockGrass>());
    for (glm::ivec2 sand : {glm::ivec2(9, 3), {10, 6}, {11, 6}, {12, 2}})
        Fill(sand.x, 1, sand.y, MakeRef<BlockSand>());
    Fill(8, 2, 4, MakeRef<BlockSand>());
    std::vector<Drawn> floors;
    for (Chunk* of : {chunk, east}) {
        of->RebuildMeshesNow();
        ExpectOuterEdgesMeetCornerToCorner(Unpack(of->filter->mesh()));
        floors.push_back(
            Unpack(of->filter->mesh(), {of->worldPos.x, of->worldPos.y, of->worldPos.z}));
    }
    const glm::vec3 up(0, 1, 0);
    std::size_t onBorder = 0;
    for (std::size_t side = 0; side < 2; ++side)
        for (const glm::vec3& corner : floors[side].v) {
            if (corner.x != static_cast<float>(Chunk::chunkSizeX) - 0.5f || corner.y != 1.5f)
                continue;
            ++onBorder;
            for (const Hit& hit : Hits(floors[1 - side], corner, up))
                EXPECT_TRUE(hit.atCorner) << "(" << corner.x << ", " << corner.z << ")";
        }
    EXPECT_GT(onBorder, 0u);
}
