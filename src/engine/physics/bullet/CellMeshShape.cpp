#include "engine/physics/bullet/CellMeshShape.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <glm/common.hpp>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::physics {
namespace {

// Beyond this many cells a mesh (a large model rather than a chunk) gets coarser cells.
constexpr long kMaxCells = 1L << 20;

// A build's working lists, shared by every shape a thread builds: kept per shape they were as
// large as the shape's cell table, held by every chunk for nothing, and shared they still make
// a rebuild allocate nothing once warm.
struct BuildScratch {
    std::vector<int> cell;             // kept triangle -> its one cell, or what to do with it
    std::vector<int> count;            // cell -> stored triangles before it, once summed
    std::vector<int> cursor;           // cell -> next free stored triangle while scattering
    std::vector<std::int32_t> point;   // vertex given -> its stored point, or -1
    std::vector<std::uint32_t> source; // kept triangle -> triangle given
};
thread_local BuildScratch scratch;
// Entries each list keeps between builds: a chunk's cells and triangles fit well inside.
constexpr std::size_t kKeptScratch = 1 << 16;
// Beyond this a float no longer holds fractions of a unit, and cell arithmetic would leave the
// range of an int: such a corner, like one that is not a number, comes from broken input.
constexpr float kMaxCoordinate = 16777216.0f;

bool Usable(const btVector3* v) {
    for (int k = 0; k < 3; ++k)
        for (int a = 0; a < 3; ++a)
            if (!(std::fabs(v[k][a]) <= kMaxCoordinate))
                return false;
    return true;
}

// A cell coordinate, clamped into [0, last] before it becomes an integer.
int CellCoordinate(float offset, int last) {
    if (!(offset >= 0.0f))
        return 0;
    return offset >= static_cast<float>(last) ? last : static_cast<int>(offset);
}
// Query boxes grow by this much so that a face exactly on a box side is still reported.
constexpr float kBoxSlack = 1e-4f;

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

bool Overlaps(const btVector3& aLo, const btVector3& aHi, const btVector3& bLo,
              const btVector3& bHi) {
    return aLo.x() <= bHi.x() && aHi.x() >= bLo.x() && aLo.y() <= bHi.y() && aHi.y() >= bLo.y() &&
           aLo.z() <= bHi.z() && aHi.z() >= bLo.z();
}

// Face normals of axis-aligned faces must come out as exact unit axes.
btVector3 UnitNormal(const btVector3& n) {
    if (n.x() == 0 && n.y() == 0)
        return {0, 0, n.z() > 0 ? 1.0f : -1.0f};
    if (n.x() == 0 && n.z() == 0)
        return {0, n.y() > 0 ? 1.0f : -1.0f, 0};
    if (n.y() == 0 && n.z() == 0)
        return {n.x() > 0 ? 1.0f : -1.0f, 0, 0};
    return n.normalized();
}

// Whether triangle (a, b, c) has an area, worked out as every build always has.
bool HasArea(const btVector3& a, const btVector3& b, const btVector3& c) {
    return (b - a).cross(c - a).length2() != 0;
}

// Whether the indices name two triangles over every four vertices in turn, as block faces do.
bool IsQuadList(std::span<const std::int32_t> indices, std::size_t vertices) {
    const std::size_t quads = indices.size() / 6;
    if (quads == 0 || indices.size() != 6 * quads || vertices != 4 * quads ||
        vertices > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return false;
    std::size_t q = 0;
    std::int32_t differs = 0;
#if defined(__SSE2__)
    // Two quads at a time: twelve indices, the pattern moved on by eight vertices each time.
    __m128i expect[3] = {_mm_setr_epi32(0, 1, 2, 0), _mm_setr_epi32(2, 3, 4, 5),
                         _mm_setr_epi32(6, 4, 6, 7)};
    const __m128i onward = _mm_set1_epi32(8);
    __m128i lanes = _mm_setzero_si128();
    for (; q + 2 <= quads; q += 2)
        for (std::size_t v = 0; v < 3; ++v) {
            const __m128i given =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(&indices[6 * q + 4 * v]));
            lanes = _mm_or_si128(lanes, _mm_xor_si128(given, expect[v]));
            expect[v] = _mm_add_epi32(expect[v], onward);
        }
    differs = _mm_movemask_epi8(_mm_cmpeq_epi32(lanes, _mm_setzero_si128())) ^ 0xFFFF;
#endif
    for (; q < quads; ++q) {
        const std::int32_t* i = &indices[6 * q];
        const auto n = static_cast<std::int32_t>(4 * q);
        differs |= (i[0] ^ n) | (i[1] ^ (n + 1)) | (i[2] ^ (n + 2)) | (i[3] ^ n) |
                   (i[4] ^ (n + 2)) | (i[5] ^ (n + 3));
    }
    return differs == 0;
}

// Not zero when u x w is not zero. Wrapping unsigned products: exact while every product of
// two coordinates lies within an int, and no use is made of the answer otherwise.
std::uint32_t Cross(const std::uint32_t* u, const std::uint32_t* w) {
    return (u[1] * w[2] - u[2] * w[1]) | (u[2] * w[0] - u[0] * w[2]) | (u[0] * w[1] - u[1] * w[0]);
}

bool QuadHasArea(const glm::vec3* v) {
    return HasArea(ToBt(v[0]), ToBt(v[1]), ToBt(v[2])) &&
           HasArea(ToBt(v[0]), ToBt(v[2]), ToBt(v[3]));
}

// The three edges of a quad from its first corner, in lattice steps. Returns zero when every
// edge coordinate lies within [-kExact, kExact).
constexpr std::uint32_t kExact = 4096;
std::uint32_t QuadEdges(const std::int16_t* corners, std::uint32_t (&edge)[3][3]) {
    static_assert((kExact & (kExact - 1)) == 0);
    std::uint32_t beyond = 0;
    for (std::size_t k = 0; k < 3; ++k)
        for (std::size_t a = 0; a < 3; ++a) {
            edge[k][a] = static_cast<std::uint32_t>(corners[3 * (k + 1) + a] - corners[a]);
            beyond |= edge[k][a] + kExact;
        }
    return beyond & ~(2 * kExact - 1);
}

// Whether both triangles of every quad, (0, 1, 2) and (0, 2, 3), have an area. Corners less
// than 4096 lattice steps apart are tested in whole steps: their float products are exact, so
// a cross product is zero in floats exactly when it is zero in integers. Quads with corners
// farther apart take the float test itself.
bool EveryQuadHasArea(std::span<const glm::vec3> vertices, std::span<const std::int16_t> steps) {
    const std::size_t quads = vertices.size() / 4;
    std::uint32_t flat = 0, wide = 0;
    for (std::size_t q = 0; q < quads; ++q) {
        std::uint32_t edge[3][3];
        wide |= QuadEdges(&steps[12 * q], edge);
        flat |= static_cast<std::uint32_t>(Cross(edge[0], edge[1]) == 0) |
                static_cast<std::uint32_t>(Cross(edge[1], edge[2]) == 0);
    }
    if (wide == 0)
        return flat == 0;
    for (std::size_t q = 0; q < quads; ++q) {
        std::uint32_t edge[3][3];
        const bool area = QuadEdges(&steps[12 * q], edge) != 0
                              ? QuadHasArea(&vertices[4 * q])
                              : Cross(edge[0], edge[1]) != 0 && Cross(edge[1], edge[2]) != 0;
        if (!area)
            return false;
    }
    return true;
}

} // namespace

CellMeshShape::CellMeshShape() {
    // Not CUSTOM_CONCAVE_SHAPE_TYPE: Bullet aliases it to its signed-distance shape and casts
    // such shapes to that class in the convex-concave contact test. This type is concave and
    // special-cased nowhere.
    m_shapeType = FAST_CONCAVE_MESH_PROXYTYPE;
    m_collisionMargin = 0;
}

void CellMeshShape::ChooseGrid() {
    cellSize_ = 1.0f;
    for (;;) {
        double cells = 1;
        for (int a = 0; a < 3; ++a) {
            // Cells are centred on multiples of the cell size, so block faces (k + 0.5) lie on
            // cell boundaries.
            float half = 0.5f * cellSize_;
            gridMin_[a] = std::floor((aabbMin_[a] + half) / cellSize_) * cellSize_ - half;
            // Counted in double: before the cells grow, one axis alone may exceed an int.
            double span = std::floor((aabbMax_[a] - gridMin_[a]) / cellSize_) + 1.0;
            cells *= span;
            dims_[a] = static_cast<int>(std::min(span, static_cast<double>(kMaxCells)));
        }
        if (cells <= static_cast<double>(kMaxCells))
            return;
        cellSize_ *= 2.0f;
    }
}

CellMeshShape::CellRange CellMeshShape::CellsOfBox(const btVector3& lo, const btVector3& hi) const {
    CellRange range{};
    const float inverse = 1.0f / cellSize_;
    // Query boxes come from anywhere (a body flung far away): clamped before they are integers.
    for (int a = 0; a < 3; ++a) {
        range.lo[a] = CellCoordinate(std::floor((lo[a] - gridMin_[a]) * inverse), dims_[a] - 1);
        range.hi[a] = CellCoordinate(std::floor((hi[a] - gridMin_[a]) * inverse), dims_[a] - 1);
    }
    return range;
}

// The cells a triangle's bounds overlap. Inside the grid every offset is positive, so
// truncation is the floor; a bound ending exactly on a cell boundary does not reach into the
// next cell, so a unit block face lands in exactly one cell.
CellMeshShape::CellRange CellMeshShape::CellsOfTriangle(const btVector3* v) const {
    CellRange range{};
    const float inverse = 1.0f / cellSize_;
    for (int a = 0; a < 3; ++a) {
        const float lo = (std::min({v[0][a], v[1][a], v[2][a]}) - gridMin_[a]) * inverse;
        const float hi = (std::max({v[0][a], v[1][a], v[2][a]}) - gridMin_[a]) * inverse;
        const int first = std::min(static_cast<int>(lo), dims_[a] - 1);
        int last = static_cast<int>(hi);
        if (static_cast<float>(last) == hi)
            --last;
        range.lo[a] = first;
        range.hi[a] = std::clamp(last, first, dims_[a] - 1);
    }
    return range;
}

// One pass over the input keeps the good triangles, their corners and their bounds; the cells
// wait for the first query (BuildGrid).
int CellMeshShape::Build(std::span<const glm::vec3> vertices,
                         std::span<const std::int32_t> indices) {
    kept_.Release();
    keptSource_.Release();
    corners_.Release();
    sourceIndex_.Release();
    cellStart_.Release();
    std::vector<std::uint32_t>().swap(visitStamp_);
    static std::atomic<std::uint64_t> builds{0};
    generation_ = ++builds;
    gridBuilt_ = false;
    quads_ = false;
    firstLarge_ = 0;
    hasSpanningTriangles_ = false;
    keptTriangles_ = 0;
    dims_[0] = dims_[1] = dims_[2] = 0;
    const std::size_t triangles = indices.size() / 3;
    givenTriangles_ = triangles;
    int skipped = static_cast<int>(indices.size() % 3 != 0);

    glm::vec3 lo, hi;
    // A chunk's corners all lie on the lattice: then point i is vertex i, each corner is usable
    // by construction, and nothing needs mapping.
    const bool inOrder = points_.AddAll(vertices, lo, hi);
    // Block faces come as two triangles over every four vertices in turn: when all have an
    // area, the kept triangles need no list of their own, and the pass that stored the corners
    // gave their bounds.
    if (inOrder && IsQuadList(indices, vertices.size()) &&
        EveryQuadHasArea(vertices, points_.Steps())) {
        quads_ = true;
        keptTriangles_ = static_cast<int>(triangles);
        aabbMin_ = ToBt(lo);
        aabbMax_ = ToBt(hi);
        ChooseGrid();
        return 0;
    }

    const auto count = static_cast<std::int64_t>(vertices.size());
    BuildScratch& work = scratch;
    work.source.clear();
    if (!inOrder) {
        work.point.assign(vertices.size(), -1);
        points_.Begin(vertices.size());
    }
    kept_.Assign(3 * triangles, PointList::LargestId(vertices.size()));
    lo = glm::vec3(BT_LARGE_FLOAT);
    hi = glm::vec3(-BT_LARGE_FLOAT);
    bool leftOut = false;
    for (std::size_t t = 0; t < triangles; ++t) {
        const std::int32_t a = indices[3 * t], b = indices[3 * t + 1], c = indices[3 * t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            ++skipped;
            continue;
        }
        btVector3 v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = ToBt(vertices[static_cast<std::size_t>(indices[3 * t + k])]);
        if ((!inOrder && !Usable(v)) || !HasArea(v[0], v[1], v[2])) {
            ++skipped;
            continue;
        }
        const auto kept = static_cast<std::size_t>(keptTriangles_);
        // Each triangle's own bounds first, so the running bounds wait on one step a triangle
        // (only the sign of a zero bound could differ from corner by corner, and no use of the
        // bounds sees it).
        const glm::vec3 &p = vertices[static_cast<std::size_t>(a)],
                        &q = vertices[static_cast<std::size_t>(b)],
                        &r = vertices[static_cast<std::size_t>(c)];
        lo = glm::min(lo, glm::min(glm::min(p, q), r));
        hi = glm::max(hi, glm::max(glm::max(p, q), r));
        for (std::size_t k = 0; k < 3; ++k) {
            const auto vertex = static_cast<std::size_t>(indices[3 * t + k]);
            kept_.Set(3 * kept + k, inOrder ? PointList::InOrderId(vertex)
                                            : PointOf(vertices[vertex], work.point[vertex]));
        }
        // Kept triangles are numbered as given until the first one is left out.
        if (leftOut || kept != t) {
            if (!leftOut)
                for (std::uint32_t before = 0; before < kept; ++before)
                    work.source.push_back(before);
            leftOut = true;
            work.source.push_back(static_cast<std::uint32_t>(t));
        }
        ++keptTriangles_;
    }
    if (!inOrder)
        points_.Finish();
    kept_.ShrinkTo(3 * static_cast<std::size_t>(keptTriangles_));
    if (leftOut) {
        keptSource_.Assign(work.source.size(), triangles);
        for (std::size_t k = 0; k < work.source.size(); ++k)
            keptSource_.Set(k, work.source[k]);
    }
    if (keptTriangles_ == 0) {
        aabbMin_.setZero();
        aabbMax_.setZero();
        return skipped;
    }
    aabbMin_ = ToBt(lo);
    aabbMax_ = ToBt(hi);
    ChooseGrid();
    if (work.point.size() > kKeptScratch || work.source.size() > kKeptScratch)
        work = {};
    return skipped;
}

std::uint32_t CellMeshShape::PointOf(const glm::vec3& corner, std::int32_t& known) {
    if (known < 0)
        known = static_cast<std::int32_t>(points_.Add(corner));
    return static_cast<std::uint32_t>(known);
}

std::uint32_t CellMeshShape::KeptPoint(std::size_t kept, std::size_t k) const {
    if (!quads_)
        return kept_[3 * kept + k];
    // Triangles 2q and 2q + 1 are (0, 1, 2) and (0, 2, 3) over vertices 4q to 4q + 3.
    const std::size_t second = kept & 1;
    return PointList::InOrderId(2 * (kept - second) + (k == 0 ? 0 : k + second));
}

void CellMeshShape::LoadKept(std::size_t kept, btVector3* v) const {
    for (std::size_t k = 0; k < 3; ++k) {
        float point[3];
        points_.Get(KeptPoint(kept, k), point);
        v[k] = {point[0], point[1], point[2]};
    }
}

// Two passes over the kept triangles: cell counts, then the scatter into cell order.
void CellMeshShape::BuildGrid() {
    constexpr int kLarge = -2, kSpanning = -1;
    gridBuilt_ = true;
    if (keptTriangles_ == 0)
        return;
    const auto kept = static_cast<std::size_t>(keptTriangles_);
    BuildScratch& work = scratch;
    work.cell.resize(kept);

    // Most triangles sit in one cell, remembered for the scatter; the others are rare and
    // walked again.
    const int cellCount = dims_[0] * dims_[1] * dims_[2];
    std::vector<int>& perCell = work.count;
    perCell.assign(static_cast<std::size_t>(cellCount) + 1, 0);
    std::size_t stored = 0, large = 0;
    for (std::size_t t = 0; t < kept; ++t) {
        btVector3 v[3];
        LoadKept(t, v);
        const CellRange r = CellsOfTriangle(v);
        const long span = static_cast<long>(r.hi[0] - r.lo[0] + 1) * (r.hi[1] - r.lo[1] + 1) *
                          (r.hi[2] - r.lo[2] + 1);
        if (span > kLargeSpan) {
            work.cell[t] = kLarge;
            ++large;
            continue;
        }
        if (span == 1) {
            work.cell[t] = CellIndex(r.lo[0], r.lo[1], r.lo[2]);
            ++perCell[static_cast<std::size_t>(work.cell[t]) + 1];
            ++stored;
            continue;
        }
        work.cell[t] = kSpanning;
        for (int z = r.lo[2]; z <= r.hi[2]; ++z)
            for (int y = r.lo[1]; y <= r.hi[1]; ++y)
                for (int x = r.lo[0]; x <= r.hi[0]; ++x) {
                    ++perCell[static_cast<std::size_t>(CellIndex(x, y, z)) + 1];
                    ++stored;
                }
    }
    hasSpanningTriangles_ = stored != kept - large;
    for (std::size_t c = 0; c < static_cast<std::size_t>(cellCount); ++c)
        perCell[c + 1] += perCell[c];
    cellStart_.Assign(perCell.size(), stored + large);
    for (std::size_t c = 0; c < perCell.size(); ++c)
        cellStart_.Set(c, static_cast<std::uint32_t>(perCell[c]));

    // Triangles too large for the cells follow the bucketed ones and are always tested.
    firstLarge_ = static_cast<int>(stored);
    corners_.Assign(3 * (stored + large), quads_ ? PointList::LargestId(2 * kept) : kept_.Limit());
    sourceIndex_.Assign(stored + large, givenTriangles_);
    int nextLarge = firstLarge_;
    work.cursor.assign(perCell.begin(), perCell.end() - 1);
    for (std::size_t t = 0; t < kept; ++t) {
        const std::uint32_t source =
            keptSource_.empty() ? static_cast<std::uint32_t>(t) : keptSource_[t];
        auto store = [&](int slot) {
            for (std::size_t k = 0; k < 3; ++k)
                corners_.Set(3 * static_cast<std::size_t>(slot) + k, KeptPoint(t, k));
            sourceIndex_.Set(static_cast<std::size_t>(slot), source);
        };
        auto place = [&](int into) {
            store(work.cursor[static_cast<std::size_t>(into)]++);
        };
        const int cell = work.cell[t];
        if (cell >= 0) {
            place(cell);
            continue;
        }
        if (cell == kLarge) {
            store(nextLarge++);
            continue;
        }
        btVector3 v[3];
        LoadKept(t, v);
        const CellRange r = CellsOfTriangle(v);
        for (int z = r.lo[2]; z <= r.hi[2]; ++z)
            for (int y = r.lo[1]; y <= r.hi[1]; ++y)
                for (int x = r.lo[0]; x <= r.hi[0]; ++x)
                    place(CellIndex(x, y, z));
    }
    kept_.Release();
    keptSource_.Release();
    quads_ = false;
    if (points_.AllSmall())
        points_.Reorder(corners_, work.point);
    visitStamp_.assign(hasSpanningTriangles_ ? givenTriangles_ : 0, 0);
    stamp_ = 0;
    // A large model's lists are not kept for the chunks that follow.
    if (work.cursor.size() > kKeptScratch || work.cell.size() > kKeptScratch ||
        work.count.size() > kKeptScratch)
        scratch = {};
}

std::size_t CellMeshShape::StorageBytes() const {
    return points_.Bytes() + kept_.Bytes() + keptSource_.Bytes() + corners_.Bytes() +
           sourceIndex_.Bytes() + cellStart_.Bytes() +
           visitStamp_.capacity() * sizeof(std::uint32_t);
}

void CellMeshShape::getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const {
    btTransformAabb(aabbMin_, aabbMax_, getMargin(), t, aabbMin, aabbMax);
}

bool CellMeshShape::FirstVisit(int storedTriangle) const {
    if (!hasSpanningTriangles_ || storedTriangle >= firstLarge_)
        return true;
    std::uint32_t& seen = visitStamp_[sourceIndex_[static_cast<std::size_t>(storedTriangle)]];
    if (seen == stamp_)
        return false;
    seen = stamp_;
    return true;
}

// Hands one stored triangle to the callback if its bounds meet the box and it was not handed
// over already in this query.
void CellMeshShape::ProcessStored(btTriangleCallback* callback, int stored, const btVector3& lo,
                                  const btVector3& hi) const {
    btVector3 tri[3];
    Load(stored, tri);
    btVector3 triLo = tri[0], triHi = tri[0];
    triLo.setMin(tri[1]);
    triLo.setMin(tri[2]);
    triHi.setMax(tri[1]);
    triHi.setMax(tri[2]);
    if (Overlaps(triLo, triHi, lo, hi) && FirstVisit(stored))
        callback->processTriangle(tri, 0,
                                  static_cast<int>(sourceIndex_[static_cast<std::size_t>(stored)]));
}

void CellMeshShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                        const btVector3& aabbMax) const {
    const btVector3 slack(kBoxSlack, kBoxSlack, kBoxSlack);
    const btVector3 lo = aabbMin - slack, hi = aabbMax + slack;
    if (Empty() || !Overlaps(lo, hi, aabbMin_, aabbMax_))
        return;
    EnsureGrid();
    if (hasSpanningTriangles_ && ++stamp_ == 0) {
        std::fill(visitStamp_.begin(), visitStamp_.end(), 0);
        stamp_ = 1;
    }
    for (int s = firstLarge_; s < StoredCount(); ++s)
        ProcessStored(callback, s, lo, hi);
    const CellRange r = CellsOfBox(lo, hi);
    for (int z = r.lo[2]; z <= r.hi[2]; ++z)
        for (int y = r.lo[1]; y <= r.hi[1]; ++y)
            for (int x = r.lo[0]; x <= r.hi[0]; ++x) {
                const int cell = CellIndex(x, y, z);
                const auto first = static_cast<int>(cellStart_[static_cast<std::size_t>(cell)]);
                const auto end = static_cast<int>(cellStart_[static_cast<std::size_t>(cell) + 1]);
                for (int s = first; s < end; ++s)
                    ProcessStored(callback, s, lo, hi);
            }
}

bool CellMeshShape::TestRange(int begin, int end, const btVector3& from, const btVector3& delta,
                              bool hitBackfaces, RayResult& best) const {
    // Rays spend their time here. A mesh of block corners is tested in lattice steps, the ray
    // scaled to match: every product, sum and quotient of the test then only gains powers of
    // two, so the fraction, the normal and each comparison come out bit for bit as in units,
    // without scaling each corner back.
    if (points_.AllSmall()) {
        constexpr float kSteps = PointList::kStepsPerUnit;
        return TestTriangles(begin, end, from * kSteps, delta * kSteps, hitBackfaces, best,
                             [this](int s, btVector3* v) { LoadSteps(s, v); });
    }
    return TestTriangles(begin, end, from, delta, hitBackfaces, best,
                         [this](int s, btVector3* v) { Load(s, v); });
}

template <typename LoadCorners>
bool CellMeshShape::TestTriangles(int begin, int end, const btVector3& from, const btVector3& delta,
                                  bool hitBackfaces, RayResult& best, LoadCorners load) const {
    bool found = false;
    for (int s = begin; s < end; ++s) {
        btVector3 v[3];
        load(s, v);
        const btVector3 n = (v[1] - v[0]).cross(v[2] - v[0]);
        const float d0 = n.dot(from - v[0]);
        const float d1 = n.dot(from + delta - v[0]);
        if (d0 * d1 >= 0 || (!hitBackfaces && d0 < 0))
            continue;
        const float t = d0 / (d0 - d1);
        if (t >= best.fraction)
            continue;
        const btVector3 p = from + delta * t;
        // Slightly generous edges, so a ray along a shared edge finds one of the two faces.
        const float tolerance = -1e-4f * n.length2();
        if ((v[0] - p).cross(v[1] - p).dot(n) < tolerance ||
            (v[1] - p).cross(v[2] - p).dot(n) < tolerance ||
            (v[2] - p).cross(v[0] - p).dot(n) < tolerance)
            continue;
        best.fraction = t;
        best.triangle = s;
        best.normal = d0 > 0 ? UnitNormal(n) : -UnitNormal(n);
        found = true;
    }
    return found;
}

bool CellMeshShape::RayNearest(const btVector3& from, const btVector3& to, bool hitBackfaces,
                               RayResult& result) const {
    if (Empty())
        return false;
    for (int a = 0; a < 3; ++a)
        if (!std::isfinite(from[a]) || !std::isfinite(to[a]))
            return false; // no cell walk is sound along such a ray
    const btVector3 delta = to - from;
    // Clip the ray to the grid.
    float enter = 0.0f, leave = 1.0f;
    for (int a = 0; a < 3; ++a) {
        const float lo = gridMin_[a], hi = gridMin_[a] + dims_[a] * cellSize_;
        if (delta[a] == 0) {
            if (from[a] < lo || from[a] > hi)
                return false;
            continue;
        }
        float t0 = (lo - from[a]) / delta[a], t1 = (hi - from[a]) / delta[a];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    if (enter > leave)
        return false;
    EnsureGrid();

    // Walk the cells along the ray in order.
    const btVector3 start = from + delta * enter;
    int cell[3], step[3];
    float tMax[3], tDelta[3];
    for (int a = 0; a < 3; ++a) {
        cell[a] = CellCoordinate(std::floor((start[a] - gridMin_[a]) / cellSize_), dims_[a] - 1);
        if (delta[a] > 0) {
            step[a] = 1;
            tMax[a] = (gridMin_[a] + (cell[a] + 1) * cellSize_ - from[a]) / delta[a];
            tDelta[a] = cellSize_ / delta[a];
        } else if (delta[a] < 0) {
            step[a] = -1;
            tMax[a] = (gridMin_[a] + cell[a] * cellSize_ - from[a]) / delta[a];
            tDelta[a] = -cellSize_ / delta[a];
        } else {
            step[a] = 0;
            tMax[a] = tDelta[a] = std::numeric_limits<float>::infinity();
        }
    }
    RayResult best;
    TestRange(firstLarge_, StoredCount(), from, delta, hitBackfaces, best);
    for (;;) {
        const int index = CellIndex(cell[0], cell[1], cell[2]);
        TestRange(static_cast<int>(cellStart_[static_cast<std::size_t>(index)]),
                  static_cast<int>(cellStart_[static_cast<std::size_t>(index) + 1]), from, delta,
                  hitBackfaces, best);
        const int axis =
            tMax[0] < tMax[1] ? (tMax[0] < tMax[2] ? 0 : 2) : (tMax[1] < tMax[2] ? 1 : 2);
        const float exit = tMax[axis];
        if (best.fraction <= exit || exit > leave)
            break;
        cell[axis] += step[axis];
        if (cell[axis] < 0 || cell[axis] >= dims_[axis])
            break;
        tMax[axis] += tDelta[axis];
    }
    if (best.triangle < 0)
        return false;
    result = best;
    return true;
}

} // namespace engine::physics
