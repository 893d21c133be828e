#include "engine/physics/bullet/CellMeshShape.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics {
namespace {

// Beyond this many cells a mesh (a large model rather than a chunk) gets coarser cells.
constexpr long kMaxCells = 1L << 20;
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

} // namespace

CellMeshShape::CellMeshShape() {
    m_shapeType = CUSTOM_CONCAVE_SHAPE_TYPE;
    m_collisionMargin = 0;
}

void CellMeshShape::ChooseGrid() {
    cellSize_ = 1.0f;
    for (;;) {
        long cells = 1;
        for (int a = 0; a < 3; ++a) {
            // Cells are centred on multiples of the cell size, so block faces (k + 0.5) lie on
            // cell boundaries.
            float half = 0.5f * cellSize_;
            gridMin_[a] = std::floor((aabbMin_[a] + half) / cellSize_) * cellSize_ - half;
            dims_[a] = static_cast<int>(std::floor((aabbMax_[a] - gridMin_[a]) / cellSize_)) + 1;
            cells *= dims_[a];
        }
        if (cells <= kMaxCells)
            return;
        cellSize_ *= 2.0f;
    }
}

CellMeshShape::CellRange CellMeshShape::CellsOfBox(const btVector3& lo, const btVector3& hi) const {
    CellRange range{};
    for (int a = 0; a < 3; ++a) {
        float from = (lo[a] - gridMin_[a]) / cellSize_;
        float to = (hi[a] - gridMin_[a]) / cellSize_;
        range.lo[a] = std::clamp(static_cast<int>(std::floor(from)), 0, dims_[a] - 1);
        range.hi[a] = std::clamp(static_cast<int>(std::floor(to)), 0, dims_[a] - 1);
    }
    return range;
}

int CellMeshShape::Build(std::span<const glm::vec3> vertices,
                         std::span<const std::int32_t> indices) {
    corners_.clear();
    sourceIndex_.clear();
    cellStart_.clear();
    hasSpanningTriangles_ = false;
    int skipped = 0;

    // Valid triangles first, in input order, with the mesh bounds.
    std::vector<btVector3> input;
    input.reserve(indices.size());
    std::vector<int> inputSource;
    inputSource.reserve(indices.size() / 3);
    aabbMin_.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    aabbMax_ = -aabbMin_;
    const auto count = static_cast<std::int64_t>(vertices.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::int32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            ++skipped;
            continue;
        }
        btVector3 v0 = ToBt(vertices[a]), v1 = ToBt(vertices[b]), v2 = ToBt(vertices[c]);
        if ((v1 - v0).cross(v2 - v0).length2() == 0) {
            ++skipped;
            continue;
        }
        for (const btVector3& v : {v0, v1, v2}) {
            aabbMin_.setMin(v);
            aabbMax_.setMax(v);
            input.push_back(v);
        }
        inputSource.push_back(static_cast<int>(i / 3));
    }
    skipped += static_cast<int>(indices.size() % 3 != 0);
    if (input.empty()) {
        aabbMin_.setZero();
        aabbMax_.setZero();
        dims_[0] = dims_[1] = dims_[2] = 0;
        return skipped;
    }
    ChooseGrid();

    // Counting sort of the triangles into the cells their bounds overlap. A bound that ends
    // exactly on a cell boundary does not reach into the next cell, so a unit block face lands
    // in exactly one cell.
    const int cellCount = dims_[0] * dims_[1] * dims_[2];
    cellStart_.assign(static_cast<std::size_t>(cellCount) + 1, 0);
    auto rangeOf = [&](std::size_t t) {
        btVector3 lo = input[3 * t], hi = lo;
        lo.setMin(input[3 * t + 1]);
        lo.setMin(input[3 * t + 2]);
        hi.setMax(input[3 * t + 1]);
        hi.setMax(input[3 * t + 2]);
        CellRange r = CellsOfBox(lo, hi);
        for (int a = 0; a < 3; ++a) {
            float top = std::ceil((hi[a] - gridMin_[a]) / cellSize_) - 1.0f;
            r.hi[a] = std::clamp(static_cast<int>(top), r.lo[a], dims_[a] - 1);
        }
        return r;
    };
    const std::size_t triangles = inputSource.size();
    std::size_t stored = 0;
    for (std::size_t t = 0; t < triangles; ++t) {
        CellRange r = rangeOf(t);
        for (int z = r.lo[2]; z <= r.hi[2]; ++z)
            for (int y = r.lo[1]; y <= r.hi[1]; ++y)
                for (int x = r.lo[0]; x <= r.hi[0]; ++x) {
                    ++cellStart_[CellIndex(x, y, z) + 1];
                    ++stored;
                }
    }
    hasSpanningTriangles_ = stored != triangles;
    for (int c = 0; c < cellCount; ++c)
        cellStart_[c + 1] += cellStart_[c];

    corners_.resize(3 * stored);
    sourceIndex_.resize(stored);
    std::vector<int> cursor(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t t = 0; t < triangles; ++t) {
        CellRange r = rangeOf(t);
        for (int z = r.lo[2]; z <= r.hi[2]; ++z)
            for (int y = r.lo[1]; y <= r.hi[1]; ++y)
                for (int x = r.lo[0]; x <= r.hi[0]; ++x) {
                    int slot = cursor[CellIndex(x, y, z)]++;
                    std::copy_n(&input[3 * t], 3, &corners_[3 * slot]);
                    sourceIndex_[slot] = inputSource[t];
                }
    }
    visitStamp_.assign(hasSpanningTriangles_ ? indices.size() / 3 : 0, 0);
    stamp_ = 0;
    return skipped;
}

void CellMeshShape::getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const {
    btTransformAabb(aabbMin_, aabbMax_, getMargin(), t, aabbMin, aabbMax);
}

bool CellMeshShape::FirstVisit(int storedTriangle) const {
    if (!hasSpanningTriangles_)
        return true;
    std::uint32_t& seen = visitStamp_[sourceIndex_[storedTriangle]];
    if (seen == stamp_)
        return false;
    seen = stamp_;
    return true;
}

void CellMeshShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                        const btVector3& aabbMax) const {
    const btVector3 slack(kBoxSlack, kBoxSlack, kBoxSlack);
    const btVector3 lo = aabbMin - slack, hi = aabbMax + slack;
    if (corners_.empty() || !Overlaps(lo, hi, aabbMin_, aabbMax_))
        return;
    if (hasSpanningTriangles_ && ++stamp_ == 0) {
        std::fill(visitStamp_.begin(), visitStamp_.end(), 0);
        stamp_ = 1;
    }
    const CellRange r = CellsOfBox(lo, hi);
    for (int z = r.lo[2]; z <= r.hi[2]; ++z)
        for (int y = r.lo[1]; y <= r.hi[1]; ++y)
            for (int x = r.lo[0]; x <= r.hi[0]; ++x) {
                const int cell = CellIndex(x, y, z);
                for (int s = cellStart_[cell]; s < cellStart_[cell + 1]; ++s) {
                    btVector3 tri[3] = {corners_[3 * s], corners_[3 * s + 1], corners_[3 * s + 2]};
                    btVector3 triLo = tri[0], triHi = tri[0];
                    triLo.setMin(tri[1]);
                    triLo.setMin(tri[2]);
                    triHi.setMax(tri[1]);
                    triHi.setMax(tri[2]);
                    if (!Overlaps(triLo, triHi, lo, hi) || !FirstVisit(s))
                        continue;
                    callback->processTriangle(tri, 0, sourceIndex_[s]);
                }
            }
}

bool CellMeshShape::TestCell(int cell, const btVector3& from, const btVector3& delta,
                             bool hitBackfaces, RayResult& best) const {
    bool found = false;
    for (int s = cellStart_[cell]; s < cellStart_[cell + 1]; ++s) {
        const btVector3* v = &corners_[3 * s];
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
    if (corners_.empty())
        return false;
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

    // Walk the cells along the ray in order.
    const btVector3 start = from + delta * enter;
    int cell[3], step[3];
    float tMax[3], tDelta[3];
    for (int a = 0; a < 3; ++a) {
        cell[a] = std::clamp(static_cast<int>(std::floor((start[a] - gridMin_[a]) / cellSize_)), 0,
                             dims_[a] - 1);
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
    for (;;) {
        TestCell(CellIndex(cell[0], cell[1], cell[2]), from, delta, hitBackfaces, best);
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
