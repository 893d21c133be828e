#pragma once

#include "engine/physics/bullet/IndexList.h"
#include "engine/physics/bullet/PointList.h"

#include <BulletCollision/CollisionShapes/btConcaveShape.h>

#include <cstdint>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

namespace engine::physics {

// A static triangle mesh whose triangles are bucketed into a grid of unit cells centred on
// integer coordinates (the block cells of a chunk). Building is one counting sort, so a chunk's
// collider can be replaced within the frame of an edit. Box queries visit the cells the box
// overlaps; rays walk the cells in order and stop at the first cell that holds a hit.
//
// Most streamed chunks are never reached by a ray or a moving body, so Build only keeps the
// triangles and their bounds; the cells are sorted by the first query that reaches the bounds.
// That query may be const: a shape is queried from one thread at a time, as its visit stamps
// already require.
ATTRIBUTE_ALIGNED16(class) CellMeshShape : public btConcaveShape {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    struct RayResult {
        float fraction = 1.0f; // along from..to
        int triangle = -1;     // stored triangle index, see Corner()
        btVector3 normal{0, 0, 0};
    };

    CellMeshShape();

    // Indices come three per triangle; triangles with an index outside `vertices`, with no area,
    // or with a corner that is not finite or lies beyond 2^24 are skipped (the caller logs the
    // count returned).
    int Build(std::span<const glm::vec3> vertices, std::span<const std::int32_t> indices);
    bool Empty() const {
        return keptTriangles_ == 0;
    }
    bool GridBuilt() const {
        return gridBuilt_;
    }
    // Numbers every build of every shape apart, for what is kept of a build's answers.
    std::uint64_t Generation() const {
        return generation_;
    }
    int StoredTriangleCount() const {
        EnsureGrid();
        return StoredCount();
    }
    // Corner k (0, 1 or 2) of a stored triangle, exactly as it was given. Stored triangles are
    // what queries report, so the grid exists.
    btVector3 Corner(int storedTriangle, int k) const {
        float point[3];
        points_.Get(
            corners_[3 * static_cast<std::size_t>(storedTriangle) + static_cast<std::size_t>(k)],
            point);
        return {point[0], point[1], point[2]};
    }
    // Bytes the stored mesh holds.
    std::size_t StorageBytes() const;

    // Nearest front-facing hit (back faces too when asked) in the shape's own space.
    bool RayNearest(const btVector3& from, const btVector3& to, bool hitBackfaces,
                    RayResult& result) const;

    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override;
    void processAllTriangles(btTriangleCallback * callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;
    void setLocalScaling(const btVector3& scaling) override {
        scaling_ = scaling;
    }
    const btVector3& getLocalScaling() const override {
        return scaling_;
    }
    void calculateLocalInertia(btScalar, btVector3 & inertia) const override {
        inertia.setZero();
    }
    const char* getName() const override {
        return "CellMesh";
    }

private:
    struct CellRange {
        int lo[3];
        int hi[3];
    };

    CellRange CellsOfBox(const btVector3& lo, const btVector3& hi) const;
    CellRange CellsOfTriangle(const btVector3* corners) const;
    int CellIndex(int x, int y, int z) const {
        return x + dims_[0] * (y + dims_[1] * z);
    }
    int StoredCount() const {
        return static_cast<int>(corners_.size() / 3);
    }
    void ChooseGrid();
    void EnsureGrid() const {
        if (!gridBuilt_)
            const_cast<CellMeshShape*>(this)->BuildGrid();
    }
    void BuildGrid();
    bool TestRange(int begin, int end, const btVector3& from, const btVector3& delta,
                   bool hitBackfaces, RayResult& best) const;
    template <typename LoadCorners>
    bool TestTriangles(int begin, int end, const btVector3& from, const btVector3& delta,
                       bool hitBackfaces, RayResult& best, LoadCorners load) const;
    void ProcessStored(btTriangleCallback * callback, int stored, const btVector3& lo,
                       const btVector3& hi) const;
    bool FirstVisit(int storedTriangle) const;

    void Load(int storedTriangle, btVector3* v) const {
        for (int k = 0; k < 3; ++k)
            v[k] = Corner(storedTriangle, k);
    }
    void LoadSteps(int storedTriangle, btVector3* v) const {
        for (std::size_t k = 0; k < 3; ++k) {
            float point[3];
            points_.GetSteps(corners_[3 * static_cast<std::size_t>(storedTriangle) + k], point);
            v[k] = {point[0], point[1], point[2]};
        }
    }
    std::uint32_t KeptPoint(std::size_t kept, std::size_t k) const;
    void LoadKept(std::size_t kept, btVector3 * v) const;
    // The point of a corner not yet stored is stored; `known` remembers it for the vertex.
    std::uint32_t PointOf(const glm::vec3& corner, std::int32_t& known);

    PointList points_;      // every corner a kept triangle names, once per vertex given
    IndexList kept_;        // three points per kept triangle, in the given order, until sorted
    bool quads_ = false;    // kept_ is implied: the kept triangles are the quads of the points
    IndexList keptSource_;  // kept triangle -> triangle given; empty while none was left out
    IndexList corners_;     // three points per stored triangle, grouped by cell
    IndexList sourceIndex_; // stored triangle -> triangle given
    IndexList cellStart_;   // cell -> first stored triangle; one extra at the end
    std::size_t givenTriangles_ = 0;
    std::uint64_t generation_ = 0;
    int keptTriangles_ = 0;
    bool gridBuilt_ = false;
    btVector3 gridMin_{0, 0, 0};
    btVector3 aabbMin_{0, 0, 0};
    btVector3 aabbMax_{0, 0, 0};
    btVector3 scaling_{1, 1, 1};
    float cellSize_ = 1.0f;
    int dims_[3] = {0, 0, 0};
    // A triangle over more cells than this is not bucketed (a large model's ground plane).
    static constexpr long kLargeSpan = 64;
    int firstLarge_ = 0;                // stored triangles from here on sit in no cell
    bool hasSpanningTriangles_ = false; // some triangle sits in more than one cell
    mutable std::vector<std::uint32_t> visitStamp_;
    mutable std::uint32_t stamp_ = 0;
};

} // namespace engine::physics
