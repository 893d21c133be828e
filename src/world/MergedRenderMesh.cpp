#include "world/MergedRenderMesh.h"

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/atlas/AtlasLayout.h"
#include "world/MeshData.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <numeric>
#include <optional>
#include <set>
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
// How far grid faces reach past their edges when they overlap: enough to cover the rasteriser's
// rounding at a joint out to the far end of the view, a pixel at most with the eye at a block's
// edge.
constexpr float kOverlap = 1.0f / 2048.0f;

// Which per-vertex lists the mesh takes: those that cover every vertex.
struct Lists {
    bool tinted = false;
    bool waved = false;
};

// A unit face on the block grid that may join its neighbours.
struct GridFace {
    int group = 0;
    float plane = 0.0f;
    glm::vec2 cell{0.0f};
    glm::vec4 tint{1.0f}; // at every corner
    // How the cell's u and v follow the face: 0 = along a, 1 = against a, 2 = along b,
    // 3 = against b; u's choice times 4 plus v's.
    int orientation = 0;
    int a = 0, b = 0; // the face's cell in the plane's two axes
    // Corner i sits at (a, b) + steps[i] (each 0 or 1): the winding of the source face.
    std::array<glm::ivec2, 4> steps{};

    auto Key() const {
        return std::tie(group, plane, cell.x, cell.y, tint.r, tint.g, tint.b, tint.a, orientation);
    }
};

// A face as it will be drawn: three or four corners, its atlas cell and each corner's place on
// it, counted in cells.
struct Piece {
    std::array<glm::vec3, 4> corners{};
    glm::vec2 cell{0.0f};
    std::array<glm::vec2, 4> local{};
    std::array<glm::vec4, 4> colors{};
    std::array<float, 4> waves{}; // MeshData::waves, where the lists carry them
    int cornerCount = 4;
    // A face spread over grid cells: the unit face it was spread from, moved to its first cell,
    // and how many cells it covers (0: not one).
    GridFace grid;
    int width = 0, height = 0;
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

// A grid point of a face spread over `size` cells from `face`'s cell, `offset` cells from that
// cell's corner: its place in the plane and in the atlas cell.
glm::vec3 GridPoint(const GridFace& face, glm::ivec2 offset) {
    const int axis = face.group / 2, u = (axis + 1) % 3, w = (axis + 2) % 3;
    glm::vec3 point;
    point[axis] = face.plane;
    point[u] = static_cast<float>(face.a + offset.x) - 0.5f;
    point[w] = static_cast<float>(face.b + offset.y) - 0.5f;
    return point;
}

glm::vec2 GridLocal(const GridFace& face, glm::ivec2 size, glm::ivec2 offset) {
    const std::array<int, 2> follows = {face.orientation / 4, face.orientation % 4};
    glm::vec2 local;
    for (std::size_t c = 0; c < 2; ++c) {
        const int way = follows[c];
        const int along = way < 2 ? offset.x : offset.y;
        const int span = way < 2 ? size.x : size.y;
        local[static_cast<glm::length_t>(c)] =
            static_cast<float>(way % 2 == 0 ? along : span - along);
    }
    return local;
}

// The face covering `width` x `height` grid cells from (a, b), wound as `face`, its edges
// pushed out by `grow` (the uvs stay those of the cells).
Piece Spread(const GridFace& face, int a, int b, int width, int height, float grow) {
    const int axis = face.group / 2, u = (axis + 1) % 3, w = (axis + 2) % 3;
    Piece piece;
    piece.cell = face.cell;
    piece.colors.fill(face.tint);
    piece.grid = face;
    piece.grid.a = a;
    piece.grid.b = b;
    piece.width = width;
    piece.height = height;
    for (std::size_t i = 0; i < 4; ++i) {
        const glm::ivec2 step = face.steps[i];
        const glm::ivec2 offset = step * glm::ivec2(width, height);
        glm::vec3& corner = piece.corners[i];
        corner = GridPoint(piece.grid, offset);
        corner[u] += step.x ? grow : -grow;
        corner[w] += step.y ? grow : -grow;
        piece.local[i] = GridLocal(face, {width, height}, offset);
    }
    return piece;
}

// Greedy rectangles over faces of one key: rows along a first, then as many whole rows as
// match. A cell listed twice (two faces in one place) is drawn twice, as before.
void MergeRun(const GridFace* faces, std::size_t count, const MergeOptions& options,
              std::vector<Piece>& out) {
    const float grow = options.overlapEdges ? kOverlap : 0.0f;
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
            out.push_back(Spread(faces[0], faces[i].a, faces[i].b, 1, 1, grow));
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
                out.push_back(Spread(faces[0], a, b, width, height, grow));
            }
        }
    }
}

void MergeGridFaces(std::vector<GridFace>& faces, const MergeOptions& options,
                    std::array<std::vector<Piece>, kGroups>& groups) {
    std::sort(faces.begin(), faces.end(), [](const GridFace& x, const GridFace& y) {
        return std::tuple_cat(x.Key(), std::tie(x.b, x.a)) <
               std::tuple_cat(y.Key(), std::tie(y.b, y.a));
    });
    for (std::size_t start = 0; start < faces.size();) {
        std::size_t end = start + 1;
        while (end < faces.size() && faces[end].Key() == faces[start].Key())
            ++end;
        MergeRun(&faces[start], end - start, options,
                 groups[static_cast<std::size_t>(faces[start].group)]);
        start = end;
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
void CollectTriangles(const MeshData& data, Lists lists,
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
            piece.colors[k] = lists.tinted ? data.colors[index] : glm::vec4(1.0f);
            piece.waves[k] = lists.waved ? data.waves[index] : 0.0f;
        }
        CodeCell(uvs.data(), 3, piece.cell, piece.local);
        groups[kOtherGroup].push_back(piece);
    }
}

// A face joins others only where nothing but its place changes over it: one tint at every
// corner, and no corner moving with a wave (a joined face's inside would not follow it).
bool Even(const Piece& piece) {
    for (std::size_t k = 0; k < 4; ++k)
        if (piece.colors[k] != piece.colors[0] || piece.waves[k] != 0.0f)
            return false;
    return true;
}

void CollectQuads(const MeshData& data, Lists lists, const MergeOptions& options,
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
        for (std::size_t k = 0; k < 4; ++k) {
            piece.colors[k] = lists.tinted ? data.colors[v + k] : glm::vec4(1.0f);
            piece.waves[k] = lists.waved ? data.waves[v + k] : 0.0f;
        }
        const int group = GroupOf(piece);
        GridFace face;
        if (Even(piece) && AsGridFace(piece, group, piece.cell, face)) {
            face.tint = piece.colors[0];
            gridFaces.push_back(face);
            continue;
        }
        groups[static_cast<std::size_t>(group)].push_back(piece);
    }
    MergeGridFaces(gridFaces, options, groups);
}

// Where a joined face must take a corner part way along an edge: wherever another face of the
// mesh has a corner (in its plane, or across the edge: the faces of a block's corner meet along
// it) and where the faces beyond the chunk's side may have one.
class GridCorners {
public:
    GridCorners(const std::array<std::vector<Piece>, kGroups>& groups, glm::ivec3 chunkSize)
        : chunkSize_(chunkSize) {
        for (const std::vector<Piece>& pieces : groups)
            for (const Piece& piece : pieces) {
                for (int k = 0; k < piece.cornerCount; ++k)
                    AddPoint(piece.corners[static_cast<std::size_t>(k)]);
                if (SidesKnown())
                    AddChunkSidePoints(piece);
                else
                    AddToBounds(piece);
            }
        std::sort(points_.begin(), points_.end());
        points_.erase(std::unique(points_.begin(), points_.end()), points_.end());
    }

    // Whether the joined face `piece` must have a corner `offset` cells from its first cell, on
    // an edge along a (or b). With the chunk's size unknown, every grid point of an edge on the
    // bounds of its plane's faces counts as on the chunk's side.
    bool Needs(const Piece& piece, glm::ivec2 offset, bool alongA) const {
        if (std::binary_search(points_.begin(), points_.end(), Key(GridPoint(piece.grid, offset))))
            return true;
        if (SidesKnown())
            return false;
        const auto found = planes_.find({piece.grid.group, piece.grid.plane});
        if (found == planes_.end())
            return false;
        const Bounds& p = found->second;
        const glm::ivec2 point = glm::ivec2(piece.grid.a, piece.grid.b) + offset;
        return alongA ? point.y == p.least.y || point.y == p.most.y
                      : point.x == p.least.x || point.x == p.most.x;
    }

private:
    // Positions as written: corners made from the same grid point come out the same.
    using Point = std::array<float, 3>;
    struct Bounds {
        glm::ivec2 least{INT_MAX}, most{INT_MIN};
    };

    static Point Key(const glm::vec3& position) { return {position.x, position.y, position.z}; }

    bool SidesKnown() const { return chunkSize_ != glm::ivec3(0); }

    void AddPoint(const glm::vec3& position) {
        if (std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z))
            points_.push_back(Key(position));
    }

    // Every grid point of a joined face's edges that lie on a side of the chunk, or of all its
    // edges when it lies in one: the next chunk's faces may have corners at any of them.
    void AddChunkSidePoints(const Piece& piece) {
        if (piece.width * piece.height <= 1)
            return;
        const GridFace& face = piece.grid;
        const int axis = face.group / 2;
        auto onSide = [](int line, int size) {
            return size > 0 && (line == 0 || line == size);
        };
        const float plane = face.plane + 0.5f;
        const bool inSide =
            plane == std::floor(plane) && onSide(static_cast<int>(plane), chunkSize_[axis]);
        const int sideA = chunkSize_[(axis + 1) % 3], sideB = chunkSize_[(axis + 2) % 3];
        for (int edge : {0, piece.height})
            if (inSide || onSide(face.b + edge, sideB))
                for (int k = 1; k < piece.width; ++k)
                    AddPoint(GridPoint(face, {k, edge}));
        for (int edge : {0, piece.width})
            if (inSide || onSide(face.a + edge, sideA))
                for (int k = 1; k < piece.height; ++k)
                    AddPoint(GridPoint(face, {edge, k}));
    }

    void AddToBounds(const Piece& piece) {
        const int group = GroupOf(piece);
        if (group == kOtherGroup)
            return;
        const int axis = group / 2, u = (axis + 1) % 3, w = (axis + 2) % 3;
        for (int k = 0; k < piece.cornerCount; ++k) {
            const glm::vec3& corner = piece.corners[static_cast<std::size_t>(k)];
            const float a = corner[u] + 0.5f, b = corner[w] + 0.5f;
            if (a != std::floor(a) || b != std::floor(b) || !(std::fabs(a) < 1.0e6f) ||
                !(std::fabs(b) < 1.0e6f))
                continue;
            Bounds& bounds = planes_[{group, corner[axis]}];
            const glm::ivec2 point(static_cast<int>(a), static_cast<int>(b));
            bounds.least = glm::min(bounds.least, point);
            bounds.most = glm::max(bounds.most, point);
        }
    }

    glm::ivec3 chunkSize_;
    std::vector<Point> points_;
    std::map<std::pair<int, float>, Bounds> planes_;
};

// The outline of a joined face in grid offsets from its first cell, in its winding: its corners
// and, between them, each point where a neighbour must meet it.
std::vector<glm::ivec2> Outline(const Piece& piece, const GridCorners& corners) {
    std::vector<glm::ivec2> outline;
    const glm::ivec2 size(piece.width, piece.height);
    for (std::size_t i = 0; i < 4; ++i) {
        const glm::ivec2 from = piece.grid.steps[i] * size;
        const glm::ivec2 to = piece.grid.steps[(i + 1) % 4] * size;
        const glm::ivec2 step = glm::sign(to - from);
        const int length = std::abs(to.x - from.x) + std::abs(to.y - from.y);
        outline.push_back(from);
        for (int t = 1; t < length; ++t) {
            const glm::ivec2 point = from + step * t;
            if (corners.Needs(piece, point, step.y == 0))
                outline.push_back(point);
        }
    }
    return outline;
}

long long Cross(glm::ivec2 a, glm::ivec2 b) {
    return static_cast<long long>(a.x) * b.y - static_cast<long long>(a.y) * b.x;
}

// Triangles over a convex outline some of whose points lie on the line between their
// neighbours, none of them flat and no point of the outline on the inside of an edge: ears cut
// off one at a time. Empty if none is found (not for a convex outline).
std::vector<std::array<std::size_t, 3>> CutEars(const std::vector<glm::ivec2>& outline) {
    std::vector<std::size_t> left(outline.size());
    std::iota(left.begin(), left.end(), std::size_t{0});
    std::vector<std::array<std::size_t, 3>> triangles;
    auto holds = [&](std::size_t a, std::size_t b, std::size_t c, std::size_t point) {
        const glm::ivec2 p = outline[point];
        const long long ab = Cross(outline[b] - outline[a], p - outline[a]);
        const long long bc = Cross(outline[c] - outline[b], p - outline[b]);
        const long long ca = Cross(outline[a] - outline[c], p - outline[c]);
        return (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
    };
    while (left.size() >= 3) {
        bool cut = false;
        for (std::size_t i = 0; i < left.size() && !cut; ++i) {
            const std::size_t n = left.size();
            const std::size_t a = left[(i + n - 1) % n], b = left[i], c = left[(i + 1) % n];
            if (Cross(outline[b] - outline[a], outline[c] - outline[b]) == 0)
                continue;
            bool empty = true;
            for (std::size_t other : left)
                if (other != a && other != b && other != c && holds(a, b, c, other))
                    empty = false;
            if (!empty)
                continue;
            triangles.push_back({a, b, c});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        if (!cut)
            return left.size() < 3 ? triangles : std::vector<std::array<std::size_t, 3>>{};
    }
    return triangles;
}

// The lists being written, and the facing range being filled.
class Writer {
public:
    explicit Writer(Lists lists) : lists_(lists) {}

    void BeginRange(int group) {
        range_ = {};
        range_.firstIndex = static_cast<std::uint32_t>(triangles_.size());
        range_.normal = GroupNormal(group);
        range_.plane = INFINITY;
    }
    void EndRange() {
        range_.indexCount = static_cast<std::uint32_t>(triangles_.size()) - range_.firstIndex;
        ranges_.push_back(range_);
    }

    void Write(const Piece& piece) {
        const auto base = static_cast<std::int32_t>(vertices_.size());
        for (std::size_t i = 0; i < static_cast<std::size_t>(piece.cornerCount); ++i)
            Corner(piece.corners[i], piece.cell, piece.local[i], piece.colors[i], piece.waves[i]);
        if (piece.cornerCount == 4)
            triangles_.insert(triangles_.end(),
                              {base, base + 1, base + 2, base, base + 2, base + 3});
        else
            triangles_.insert(triangles_.end(), {base, base + 1, base + 2});
    }

    // A joined face drawn over every point of its outline; false if it cannot be cut up.
    bool WriteOutline(const Piece& piece, const std::vector<glm::ivec2>& outline) {
        const std::vector<std::array<std::size_t, 3>> cut = CutEars(outline);
        if (cut.empty())
            return false;
        const auto base = static_cast<std::int32_t>(vertices_.size());
        const glm::ivec2 size(piece.width, piece.height);
        for (glm::ivec2 point : outline)
            Corner(GridPoint(piece.grid, point), piece.cell, GridLocal(piece.grid, size, point),
                   piece.colors[0], 0.0f);
        for (const auto& triangle : cut)
            for (std::size_t corner : triangle)
                triangles_.push_back(base + static_cast<std::int32_t>(corner));
        return true;
    }

    void Finish(engine::Mesh& mesh) {
        mesh.SetPacked(vertices_, triangles_, uv_, colors_,
                       1.0f / static_cast<float>(engine::atlas::kCellsPerSide), waves_);
        mesh.SetFacingRanges(ranges_);
    }

private:
    void Corner(glm::vec3 position, glm::vec2 cell, glm::vec2 local, glm::vec4 colour, float wave) {
        vertices_.push_back(position);
        uv_.push_back(Packed(cell, local));
        if (lists_.tinted)
            colors_.push_back(colour);
        if (lists_.waved)
            waves_.push_back(wave);
        range_.plane = std::min(range_.plane, glm::dot(range_.normal, position));
    }

    Lists lists_;
    std::vector<glm::vec3> vertices_;
    std::vector<glm::u8vec4> uv_;
    std::vector<glm::vec4> colors_;
    std::vector<float> waves_;
    std::vector<std::int32_t> triangles_;
    std::vector<engine::FacingRange> ranges_;
    engine::FacingRange range_;
};

} // namespace

void WriteMergedRenderMesh(const MeshData& data, engine::Mesh& mesh, const MergeOptions& options) {
    const Lists lists{!data.colors.empty() && data.colors.size() == data.vertices.size(),
                      !data.waves.empty() && data.waves.size() == data.vertices.size()};
    std::array<std::vector<Piece>, kGroups> groups;
    if (LaidOutInQuads(data))
        CollectQuads(data, lists, options, groups);
    else
        CollectTriangles(data, lists, groups);

    Writer writer(lists);
    std::optional<GridCorners> corners;
    if (options.seamless && !options.overlapEdges)
        corners.emplace(groups, options.chunkSize);
    for (int group = 0; group < kGroups; ++group) {
        const std::vector<Piece>& pieces = groups[static_cast<std::size_t>(group)];
        if (pieces.empty())
            continue;
        writer.BeginRange(group);
        for (const Piece& piece : pieces) {
            if (corners && piece.width * piece.height > 1) {
                const std::vector<glm::ivec2> outline = Outline(piece, *corners);
                if (outline.size() > 4 && writer.WriteOutline(piece, outline))
                    continue;
            }
            writer.Write(piece);
        }
        writer.EndRange();
    }
    writer.Finish(mesh);
}
