#include "world/MergedRenderMesh.h"

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/atlas/AtlasLayout.h"
#include "world/MeshData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <tuple>
#include <vector>

namespace {

// The most cells a joined face covers along a side: the packed vertex counts its place in a cell
// in a byte.
constexpr int kMostCells = 64;

// Faces facing +x, -x, +y, -y, +z, -z, then any other way.
constexpr int kDirections = 6;
constexpr int kGroups = kDirections + 1;
constexpr int kOtherGroup = kDirections;

// A face as it will be drawn: three or four corners, its atlas cell and each corner's place on
// it, counted in cells.
struct Piece {
    std::array<glm::vec3, 4> corners{};
    glm::vec2 cell{0.0f};
    std::array<glm::vec2, 4> local{};
    std::array<glm::vec4, 4> colors{};
    int cornerCount = 4;
};

// A unit face on the block grid that may join its neighbours.
struct GridFace {
    int group = 0;
    float plane = 0.0f;
    glm::vec2 cell{0.0f};
    // How the cell's u and v follow the face: 0 = along a, 1 = against a, 2 = along b,
    // 3 = against b; u's choice times 4 plus v's.
    int orientation = 0;
    int a = 0, b = 0; // the face's cell in the plane's two axes
    // Corner i sits at (a, b) + steps[i] (each 0 or 1): the winding of the source face.
    std::array<glm::ivec2, 4> steps{};

    auto Key() const { return std::tie(group, plane, cell.x, cell.y, orientation); }
};

// The axis direction a flat face looks along; a face at a slant, or not flat, is "other".
int GroupOf(const Piece& piece) {
    const glm::vec3 normal =
        glm::cross(piece.corners[1] - piece.corners[0], piece.corners[2] - piece.corners[0]);
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, w = (axis + 2) % 3;
        if (normal[axis] == 0.0f || normal[u] != 0.0f || normal[w] != 0.0f)
            continue;
        for (int k = 3; k < piece.cornerCount; ++k)
            if (piece.corners[static_cast<std::size_t>(k)][axis] != piece.corners[0][axis])
                return kOtherGroup;
        return axis * 2 + (normal[axis] > 0.0f ? 0 : 1);
    }
    return kOtherGroup;
}

glm::vec3 GroupNormal(int group) {
    glm::vec3 normal(0.0f);
    if (group < kDirections)
        normal[group / 2] = group % 2 == 0 ? 1.0f : -1.0f;
    return normal;
}

float Snap(float value) {
    const float whole = std::round(value);
    return std::fabs(value - whole) < 1e-3f ? whole : value;
}

// The atlas cell of a face's uvs (the corner nearest the cell's bottom left) and each corner's
// place in it, in cells.
void CodeCell(const glm::vec2* uvs, int count, glm::vec2& cell, std::array<glm::vec2, 4>& local) {
    const auto cells = static_cast<float>(engine::atlas::kCellsPerSide);
    glm::vec2 least(INFINITY);
    for (int i = 0; i < count; ++i)
        least = glm::min(least, uvs[i] * cells);
    cell = glm::floor(least + 0.5f);
    for (int i = 0; i < count; ++i) {
        const glm::vec2 place = uvs[i] * cells - cell;
        local[static_cast<std::size_t>(i)] = {Snap(place.x), Snap(place.y)};
    }
}

// Which of the four ways a cell axis follows the face matches every corner, or -1.
int FollowOf(const std::array<glm::vec2, 4>& local, int component,
             const std::array<glm::ivec2, 4>& steps) {
    for (int way = 0; way < 4; ++way) {
        bool fits = true;
        for (std::size_t i = 0; i < 4 && fits; ++i) {
            const int step = way < 2 ? steps[i].x : steps[i].y;
            const int expected = way % 2 == 0 ? step : 1 - step;
            fits = local[i][component] == static_cast<float>(expected);
        }
        if (fits)
            return way;
    }
    return -1;
}

// True when the face is a whole unit square of the block grid, its corners on the grid lines
// (x.5) and its uvs the whole cell laid on it square; fills `face`.
bool AsGridFace(const Piece& piece, int group, glm::vec2 cell, GridFace& face) {
    if (group == kOtherGroup || piece.cornerCount != 4)
        return false;
    const int axis = group / 2, u = (axis + 1) % 3, w = (axis + 2) % 3;
    const glm::vec3& first = piece.corners[0];
    float leastA = first[u], leastB = first[w];
    for (const glm::vec3& corner : piece.corners) {
        if (corner[axis] != first[axis])
            return false;
        leastA = std::min(leastA, corner[u]);
        leastB = std::min(leastB, corner[w]);
    }
    const float gridA = leastA + 0.5f, gridB = leastB + 0.5f;
    if (!(std::fabs(gridA) < 1.0e6f && std::fabs(gridB) < 1.0e6f) || gridA != std::floor(gridA) ||
        gridB != std::floor(gridB))
        return false;
    int seen = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const float da = piece.corners[i][u] - leastA, db = piece.corners[i][w] - leastB;
        if ((da != 0.0f && da != 1.0f) || (db != 0.0f && db != 1.0f))
            return false;
        face.steps[i] = {static_cast<int>(da), static_cast<int>(db)};
        seen |= 1 << (face.steps[i].x + 2 * face.steps[i].y);
    }
    if (seen != 0xF)
        return false;
    const int followU = FollowOf(piece.local, 0, face.steps);
    const int followV = FollowOf(piece.local, 1, face.steps);
    // Both from one axis would smear the cell along the other.
    if (followU < 0 || followV < 0 || (followU < 2) == (followV < 2))
        return false;
    face.group = group;
    face.plane = first[axis];
    face.cell = cell;
    face.orientation = followU * 4 + followV;
    face.a = static_cast<int>(gridA);
    face.b = static_cast<int>(gridB);
    return true;
}

// A joined face: `width` x `height` grid cells from (a, b), showing `face`'s cell as it does.
struct Rect {
    const GridFace* face = nullptr;
    int a = 0, b = 0, width = 0, height = 0;
};

// The corner of `rect` at (da, db) grid steps from its least corner, with its place in the
// cell: the cell's axes follow the face as they do on `rect.face`.
void PlaceCorner(const Rect& rect, glm::ivec2 at, glm::vec3& corner, glm::vec2& local) {
    const GridFace& face = *rect.face;
    const int axis = face.group / 2, u = (axis + 1) % 3, w = (axis + 2) % 3;
    corner[axis] = face.plane;
    corner[u] = static_cast<float>(rect.a + at.x) - 0.5f;
    corner[w] = static_cast<float>(rect.b + at.y) - 0.5f;
    const std::array<int, 2> follows = {face.orientation / 4, face.orientation % 4};
    for (std::size_t c = 0; c < 2; ++c) {
        const int way = follows[c];
        const int along = way < 2 ? at.x : at.y;
        const int span = way < 2 ? rect.width : rect.height;
        local[static_cast<glm::length_t>(c)] =
            static_cast<float>(way % 2 == 0 ? along : span - along);
    }
}

// The whole of `rect` as one face, wound as its source faces.
Piece Spread(const Rect& rect) {
    Piece piece;
    piece.cell = rect.face->cell;
    for (std::size_t i = 0; i < 4; ++i) {
        const glm::ivec2 step = rect.face->steps[i];
        PlaceCorner(rect, {step.x * rect.width, step.y * rect.height}, piece.corners[i],
                    piece.local[i]);
    }
    return piece;
}

// Greedy rectangles over faces of one key: rows along a first, then as many whole rows as
// match. A cell listed twice (two faces in one place) is drawn twice, as before.
void MergeRun(const GridFace* faces, std::size_t count, const MergeOptions& options,
              std::vector<Rect>& out) {
    const int most = std::clamp(options.largestJoin, 1, kMostCells);
    int minA = faces[0].a, maxA = faces[0].a, minB = faces[0].b, maxB = faces[0].b;
    for (std::size_t i = 1; i < count; ++i) {
        minA = std::min(minA, faces[i].a);
        maxA = std::max(maxA, faces[i].a);
        minB = std::min(minB, faces[i].b);
        maxB = std::max(maxB, faces[i].b);
    }
    const int spanA = maxA - minA + 1, spanB = maxB - minB + 1;
    if (most == 1 || static_cast<long long>(spanA) * spanB > 1 << 20) {
        // Faces that may not join, or far-flung faces of one key (only damaged values spread
        // so): no grid for them. The faces come sorted by row and place, as the grid would
        // give them back.
        for (std::size_t i = 0; i < count; ++i)
            out.push_back({&faces[0], faces[i].a, faces[i].b, 1, 1});
        return;
    }
    std::vector<std::uint16_t> left(static_cast<std::size_t>(spanA * spanB), 0);
    auto at = [&](int a, int b) -> std::uint16_t& {
        return left[static_cast<std::size_t>((b - minB) * spanA + (a - minA))];
    };
    for (std::size_t i = 0; i < count; ++i)
        ++at(faces[i].a, faces[i].b);
    for (int b = minB; b <= maxB; ++b) {
        for (int a = minA; a <= maxA; ++a) {
            while (at(a, b) > 0) {
                int width = 1;
                while (a + width <= maxA && width < most && at(a + width, b) > 0)
                    ++width;
                int height = 1;
                auto rowFree = [&](int row) {
                    for (int k = 0; k < width; ++k)
                        if (at(a + k, row) == 0)
                            return false;
                    return true;
                };
                while (b + height <= maxB && height < most && rowFree(b + height))
                    ++height;
                for (int row = b; row < b + height; ++row)
                    for (int k = 0; k < width; ++k)
                        --at(a + k, row);
                out.push_back({&faces[0], a, b, width, height});
            }
        }
    }
}

// The points where some face of the mesh has a corner, kept where they lie on the half-block
// grid (every corner of a block face does).
class Corners {
public:
    void Add(const glm::vec3& point) {
        std::array<int, 3> key{};
        for (int axis = 0; axis < 3; ++axis) {
            const float twice = point[axis] * 2.0f;
            if (!(std::fabs(twice) < 1.0e6f) || twice != std::floor(twice))
                return;
            key[static_cast<std::size_t>(axis)] = static_cast<int>(twice);
        }
        points_.push_back(key);
    }
    void Seal() {
        std::sort(points_.begin(), points_.end());
        points_.erase(std::unique(points_.begin(), points_.end()), points_.end());
    }
    bool Has(const glm::vec3& point) const {
        const std::array<int, 3> key = {static_cast<int>(point.x * 2.0f),
                                        static_cast<int>(point.y * 2.0f),
                                        static_cast<int>(point.z * 2.0f)};
        return std::binary_search(points_.begin(), points_.end(), key);
    }

private:
    std::vector<std::array<int, 3>> points_;
};

// A corner of a joined face, in grid steps from its least corner.
using Step = glm::ivec2;

// Positive where p, q, r turn counter-clockwise in the plane's (a, b).
int Turn(Step p, Step q, Step r) {
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
}

// The outline of `rect` in the turning sense of its source face, from its least corner, with a
// corner wherever another face has one part way along an edge.
std::vector<Step> Outline(const Rect& rect, const Corners& corners) {
    const int w = rect.width, h = rect.height;
    std::vector<Step> outline;
    // Counter-clockwise in (a, b): along b = 0, up a = w, back along b = h, down a = 0.
    const std::array<Step, 4> from = {Step{0, 0}, Step{w, 0}, Step{w, h}, Step{0, h}};
    const std::array<Step, 4> dir = {Step{1, 0}, Step{0, 1}, Step{-1, 0}, Step{0, -1}};
    for (std::size_t e = 0; e < 4; ++e) {
        outline.push_back(from[e]);
        const int length = e % 2 == 0 ? w : h;
        for (int k = 1; k < length; ++k) {
            const Step p = from[e] + dir[e] * k;
            glm::vec3 point;
            glm::vec2 local;
            PlaceCorner(rect, p, point, local);
            if (corners.Has(point))
                outline.push_back(p);
        }
    }
    if (Turn(rect.face->steps[0], rect.face->steps[1], rect.face->steps[2]) < 0)
        std::reverse(outline.begin() + 1, outline.end());
    return outline;
}

// Triangles over an outline with corners part way along its edges, every piece of every edge
// the side of one triangle (so each meets its neighbour corner to corner), none of them flat:
// a fan from a grid point inside, or, in a face one cell across, a ladder between its long
// sides. Written as quads of two triangles each (the second of a lone one flat), so the mesh
// keeps its shared quad indices.
void Stitch(const Rect& rect, const std::vector<Step>& outline, std::vector<Piece>& out) {
    std::vector<std::array<Step, 3>> triangles;
    const int w = rect.width, h = rect.height;
    if (w >= 2 && h >= 2) {
        const Step centre{w / 2, h / 2};
        for (std::size_t i = 0; i < outline.size(); ++i)
            triangles.push_back({centre, outline[i], outline[(i + 1) % outline.size()]});
    } else {
        // The two long sides, each from one end to the other.
        const bool acrossA = w == 1;
        auto along = [&](Step p) {
            return acrossA ? p.y : p.x;
        };
        auto across = [&](Step p) {
            return acrossA ? p.x : p.y;
        };
        std::array<std::vector<Step>, 2> sides;
        for (Step p : outline)
            sides[static_cast<std::size_t>(across(p))].push_back(p);
        for (auto& side : sides)
            std::sort(side.begin(), side.end(),
                      [&](Step x, Step y) { return along(x) < along(y); });
        std::size_t i = 0, j = 0;
        while (i + 1 < sides[0].size() || j + 1 < sides[1].size()) {
            const bool stepFirst =
                j + 1 >= sides[1].size() ||
                (i + 1 < sides[0].size() && along(sides[0][i + 1]) <= along(sides[1][j + 1]));
            if (stepFirst) {
                triangles.push_back({sides[0][i], sides[1][j], sides[0][i + 1]});
                ++i;
            } else {
                triangles.push_back({sides[0][i], sides[1][j], sides[1][j + 1]});
                ++j;
            }
        }
    }
    // Each triangle turned as the source face turns.
    const bool counterClockwise =
        Turn(rect.face->steps[0], rect.face->steps[1], rect.face->steps[2]) > 0;
    for (auto& t : triangles)
        if ((Turn(t[0], t[1], t[2]) > 0) != counterClockwise)
            std::swap(t[1], t[2]);
    // Neighbours in the list share a side: (p, q, s) and (p, s, x) make the quad (p, q, s, x).
    for (std::size_t i = 0; i < triangles.size();) {
        const auto& first = triangles[i];
        std::array<Step, 4> quad = {first[0], first[1], first[2], first[2]};
        bool paired = false;
        if (i + 1 < triangles.size()) {
            const auto& second = triangles[i + 1];
            for (std::size_t r = 0; r < 3 && !paired; ++r) {
                const Step p = first[r], q = first[(r + 1) % 3], s = first[(r + 2) % 3];
                for (std::size_t k = 0; k < 3 && !paired; ++k)
                    if (second[k] == p && second[(k + 1) % 3] == s) {
                        quad = {p, q, s, second[(k + 2) % 3]};
                        paired = true;
                    }
            }
        }
        i += paired ? 2 : 1;
        Piece piece;
        piece.cell = rect.face->cell;
        for (std::size_t k = 0; k < 4; ++k)
            PlaceCorner(rect, quad[k], piece.corners[k], piece.local[k]);
        out.push_back(piece);
    }
}

// Every grid point along the edges of `rect` that lie on a side of the chunk, or along all its
// edges when it lies in one: the next chunk's faces may have corners at any of them, and faces
// of this chunk that reach the side meet them.
void AddChunkSidePoints(const Rect& rect, glm::ivec3 chunkSize, Corners& corners) {
    const int axis = rect.face->group / 2;
    const glm::ivec2 sides = {chunkSize[(axis + 1) % 3], chunkSize[(axis + 2) % 3]};
    auto onSide = [](float line, int side) {
        return side > 0 && (line == -0.5f || line == static_cast<float>(side) - 0.5f);
    };
    const bool inSide = onSide(rect.face->plane, chunkSize[axis]);
    glm::vec3 point;
    glm::vec2 local;
    for (int edge : {0, rect.height})
        if (inSide || onSide(static_cast<float>(rect.b + edge) - 0.5f, sides.y))
            for (int k = 1; k < rect.width; ++k) {
                PlaceCorner(rect, {k, edge}, point, local);
                corners.Add(point);
            }
    for (int edge : {0, rect.width})
        if (inSide || onSide(static_cast<float>(rect.a + edge) - 0.5f, sides.x))
            for (int k = 1; k < rect.height; ++k) {
                PlaceCorner(rect, {edge, k}, point, local);
                corners.Add(point);
            }
}

// Joins the grid faces key by key, then writes each joined face stitched to its neighbours:
// a corner wherever another face of the mesh, in its plane or across the edge, has one part way
// along its edges.
void MergeGridFaces(std::vector<GridFace>& faces, const MergeOptions& options,
                    std::array<std::vector<Piece>, kGroups>& groups) {
    std::sort(faces.begin(), faces.end(), [](const GridFace& x, const GridFace& y) {
        return std::tie(x.group, x.plane, x.cell.x, x.cell.y, x.orientation, x.b, x.a) <
               std::tie(y.group, y.plane, y.cell.x, y.cell.y, y.orientation, y.b, y.a);
    });
    std::vector<Rect> rects;
    bool joined = false;
    for (std::size_t start = 0; start < faces.size();) {
        std::size_t end = start + 1;
        while (end < faces.size() && faces[end].Key() == faces[start].Key())
            ++end;
        const std::size_t first = rects.size();
        MergeRun(&faces[start], end - start, options, rects);
        for (std::size_t r = first; r < rects.size() && !joined; ++r)
            joined = rects[r].width > 1 || rects[r].height > 1;
        start = end;
    }
    // With no face joined every corner meets its neighbours' already.
    Corners corners;
    if (joined) {
        for (const Rect& rect : rects) {
            for (const glm::vec3& corner : Spread(rect).corners)
                corners.Add(corner);
            AddChunkSidePoints(rect, options.chunkSize, corners);
        }
        for (const std::vector<Piece>& group : groups)
            for (const Piece& piece : group)
                for (int k = 0; k < piece.cornerCount; ++k)
                    corners.Add(piece.corners[static_cast<std::size_t>(k)]);
        corners.Seal();
    }
    for (const Rect& rect : rects) {
        std::vector<Piece>& out = groups[static_cast<std::size_t>(rect.face->group)];
        if (!joined) {
            out.push_back(Spread(rect));
            continue;
        }
        const std::vector<Step> outline = Outline(rect, corners);
        if (outline.size() == 4)
            out.push_back(Spread(rect));
        else
            Stitch(rect, outline, out);
    }
}

// A cell outside the atlas (a damaged record's tile) draws as its nearest edge cell.
glm::u8vec4 Packed(glm::vec2 cell, glm::vec2 local) {
    auto byte = [](float value) {
        return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
    };
    return {byte(cell.x), byte(cell.y), byte(local.x), byte(local.y)};
}

bool LaidOutInQuads(const MeshData& data) {
    if (data.vertices.size() % 4 != 0 || data.uv.size() != data.vertices.size() ||
        data.triangles.size() != data.vertices.size() / 4 * 6)
        return false;
    for (std::size_t q = 0; q < data.vertices.size() / 4; ++q) {
        const auto n = static_cast<std::int32_t>(q * 4);
        const std::array<std::int32_t, 6> expected = {n, n + 1, n + 2, n, n + 2, n + 3};
        if (!std::equal(expected.begin(), expected.end(), data.triangles.begin() + q * 6))
            return false;
    }
    return true;
}

// Lists not made of whole quads (no block makes them so): each triangle on its own, unmerged.
void CollectTriangles(const MeshData& data, bool tinted,
                      std::array<std::vector<Piece>, kGroups>& groups) {
    static bool warned = false;
    if (!warned) {
        warned = true;
        engine::log::Warning("world", "chunk mesh lists are not all quads; drawn unmerged");
    }
    for (std::size_t t = 0; t + 2 < data.triangles.size(); t += 3) {
        Piece piece;
        piece.cornerCount = 3;
        std::array<glm::vec2, 4> uvs{};
        for (std::size_t k = 0; k < 3; ++k) {
            const auto index = static_cast<std::size_t>(data.triangles[t + k]);
            if (index >= data.vertices.size())
                return;
            piece.corners[k] = data.vertices[index];
            uvs[k] = index < data.uv.size() ? data.uv[index] : glm::vec2(0.0f);
            piece.colors[k] = tinted ? data.colors[index] : glm::vec4(1.0f);
        }
        CodeCell(uvs.data(), 3, piece.cell, piece.local);
        groups[kOtherGroup].push_back(piece);
    }
}

void CollectQuads(const MeshData& data, bool tinted, const MergeOptions& options,
                  std::array<std::vector<Piece>, kGroups>& groups) {
    std::vector<GridFace> gridFaces;
    gridFaces.reserve(data.vertices.size() / 4);
    for (std::size_t v = 0; v < data.vertices.size(); v += 4) {
        Piece piece;
        std::copy_n(data.vertices.begin() + static_cast<std::ptrdiff_t>(v), 4,
                    piece.corners.begin());
        if (data.atlasUv.size() == data.vertices.size()) {
            const glm::u8vec4* uv = &data.atlasUv[v];
            piece.cell = {uv[0].x, uv[0].y};
            for (std::size_t k = 0; k < 4; ++k)
                piece.local[k] = {uv[k].z, uv[k].w};
        } else {
            CodeCell(&data.uv[v], 4, piece.cell, piece.local);
        }
        const int group = GroupOf(piece);
        GridFace face;
        if (!tinted && AsGridFace(piece, group, piece.cell, face)) {
            gridFaces.push_back(face);
            continue;
        }
        for (std::size_t k = 0; k < 4; ++k)
            piece.colors[k] = tinted ? data.colors[v + k] : glm::vec4(1.0f);
        groups[static_cast<std::size_t>(group)].push_back(piece);
    }
    MergeGridFaces(gridFaces, options, groups);
}

} // namespace

void WriteMergedRenderMesh(const MeshData& data, engine::Mesh& mesh, const MergeOptions& options) {
    const bool tinted = !data.colors.empty() && data.colors.size() == data.vertices.size();
    std::array<std::vector<Piece>, kGroups> groups;
    if (LaidOutInQuads(data))
        CollectQuads(data, tinted, options, groups);
    else
        CollectTriangles(data, tinted, groups);

    std::vector<glm::vec3> vertices;
    std::vector<glm::u8vec4> uv;
    std::vector<glm::vec4> colors;
    std::vector<std::int32_t> triangles;
    std::vector<engine::FacingRange> ranges;
    for (int group = 0; group < kGroups; ++group) {
        const std::vector<Piece>& pieces = groups[static_cast<std::size_t>(group)];
        if (pieces.empty())
            continue;
        engine::FacingRange range;
        range.firstIndex = static_cast<std::uint32_t>(triangles.size());
        range.normal = GroupNormal(group);
        range.plane = INFINITY;
        for (const Piece& piece : pieces) {
            const auto base = static_cast<std::int32_t>(vertices.size());
            for (int k = 0; k < piece.cornerCount; ++k) {
                const auto i = static_cast<std::size_t>(k);
                vertices.push_back(piece.corners[i]);
                uv.push_back(Packed(piece.cell, piece.local[i]));
                if (tinted)
                    colors.push_back(piece.colors[i]);
                range.plane = std::min(range.plane, glm::dot(range.normal, piece.corners[i]));
            }
            if (piece.cornerCount == 4)
                triangles.insert(triangles.end(),
                                 {base, base + 1, base + 2, base, base + 2, base + 3});
            else
                triangles.insert(triangles.end(), {base, base + 1, base + 2});
        }
        range.indexCount = static_cast<std::uint32_t>(triangles.size()) - range.firstIndex;
        ranges.push_back(range);
    }
    mesh.SetPacked(vertices, triangles, uv, colors,
                   1.0f / static_cast<float>(engine::atlas::kCellsPerSide));
    mesh.SetFacingRanges(ranges);
}
