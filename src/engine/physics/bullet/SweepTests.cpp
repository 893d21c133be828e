#include "engine/physics/bullet/SweepTests.h"

#include "engine/physics/bullet/SegmentTriangle.h"
#include "engine/physics/bullet/SweepMemo.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>
#include <optional>

namespace engine::physics {
namespace {

// Bullet's per-triangle cast behind cheap tests: most triangles near a moving body are parallel
// to its motion (the floor under a walk, the walls beside a fall) or out of its reach.
class CulledTriangleCast : public btTriangleConvexcastCallback {
public:
    CulledTriangleCast(const ConvexSweep& sweep, const btTransform& from, const btTransform& to)
        : btTriangleConvexcastCallback(sweep.shape, from, to, btTransform::getIdentity(), 0),
          motion_(to.getOrigin() - from.getOrigin()), startOverlapHits_(sweep.startOverlapHits) {
        m_hitFraction = 1.0f;
        if (sweep.skipCertainMisses)
            FindCore();
    }

    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
        btVector3 n = (triangle[1] - triangle[0]).cross(triangle[2] - triangle[0]);
        if (n.dot(motion_) >= 0)
            return; // leaving the front side, or sliding along it
        n.normalize();
        const btScalar nearest = n.dot(Support(-n) - triangle[0]);
        const btScalar farthest = n.dot(Support(n) - triangle[0]);
        if (nearest + n.dot(motion_) > kSlack || farthest < 0)
            return; // stops short of the plane, or wholly behind it
        if (OutOfReach(triangle))
            return;
        triangleNormal_ = n;
        btTriangleConvexcastCallback::processTriangle(triangle, partId, triangleIndex);
    }

    btScalar reportHit(const btVector3& normal, const btVector3& point, btScalar fraction, int,
                       int) override {
        if (fraction <= 0 && !startOverlapHits_)
            return m_hitFraction;
        m_hitFraction = fraction;
        normal_ = normal;
        point_ = point;
        surface_ = triangleNormal_;
        found_ = true;
        return fraction;
    }

    bool found_ = false;
    btVector3 normal_{0, 0, 0};
    btVector3 point_{0, 0, 0};
    btVector3 surface_{0, 0, 0};

private:
    static constexpr btScalar kSlack = 1e-3f;
    // Bullet's cast reports a hit only where it finds the shapes within 1e-3 of each other: a
    // triangle that the shape stays farther than this from, over all of the motion that could
    // still beat the best hit so far, needs no cast.
    static constexpr btScalar kReach = 1e-2f;

    // A sphere or capsule is a core segment and a radius around it; other shapes have none,
    // and every triangle is cast against them.
    void FindCore() {
        const int type = m_convexShape->getShapeType();
        if (type == SPHERE_SHAPE_PROXYTYPE) {
            radius_ = static_cast<const btSphereShape*>(m_convexShape)->getRadius();
            const btScalar length = motion_.length();
            axis_ = length > 0 ? motion_ / length : btVector3(0, 1, 0);
        } else if (type == CAPSULE_SHAPE_PROXYTYPE) {
            const auto* capsule = static_cast<const btCapsuleShape*>(m_convexShape);
            radius_ = capsule->getRadius();
            half_ = capsule->getHalfHeight();
            axis_ = m_convexShapeFrom.getBasis().getColumn(capsule->getUpAxis());
        } else {
            return;
        }
        hasCore_ = true;
        along_ = motion_.dot(axis_);
        across_ = motion_ - axis_ * along_;
        acrossLength_ = across_.length();
    }

    // Whether the shape, moving to the fraction it still has to beat, stays well clear of the
    // triangle. Over that part of the motion the core sweeps a parallelogram; that lies within
    // half its width of one segment along the axis, which is what is measured.
    bool OutOfReach(const btVector3* triangle) const {
        if (!hasCore_)
            return false;
        const btScalar reach = m_hitFraction;
        const btVector3 middle = m_convexShapeFrom.getOrigin() + across_ * (0.5f * reach);
        const btScalar stretch = reach * along_;
        const btVector3 p = middle + axis_ * (std::min(btScalar(0), stretch) - half_);
        const btVector3 q = middle + axis_ * (std::max(btScalar(0), stretch) + half_);
        const btScalar clear = radius_ + 0.5f * reach * acrossLength_ + kReach;
        return SegmentTriangleDistance2(p, q, triangle) > clear * clear;
    }

    // The shape's extreme point along `direction` where the sweep starts.
    btVector3 Support(const btVector3& direction) const {
        const btVector3 local =
            m_convexShape->localGetSupportingVertex(direction * m_convexShapeFrom.getBasis());
        return m_convexShapeFrom * local;
    }

    btVector3 motion_;
    btVector3 triangleNormal_{0, 0, 0};
    bool startOverlapHits_;
    bool hasCore_ = false;
    btScalar radius_ = 0;
    btScalar half_ = 0;
    btVector3 axis_{0, 1, 0};
    btScalar along_ = 0;        // the motion along the axis
    btVector3 across_{0, 0, 0}; // and the rest of it
    btScalar acrossLength_ = 0;
};

bool SweepMesh(const Body& body, const ConvexSweep& sweep, SweepResult& result) {
    const btTransform& toWorld = body.object.getWorldTransform();
    const btTransform toLocal = toWorld.inverse();
    const btTransform from = toLocal * sweep.from, to = toLocal * sweep.to;
    btVector3 lo, hi, lo2, hi2;
    sweep.shape->getAabb(from, lo, hi);
    sweep.shape->getAabb(to, lo2, hi2);
    lo.setMin(lo2);
    hi.setMax(hi2);
    CulledTriangleCast cast(sweep, from, to);
    cast.m_hitFraction = result.fraction;
    body.mesh()->processAllTriangles(&cast, lo, hi);
    if (!cast.found_)
        return false;
    result.fraction = cast.m_hitFraction;
    result.normal = (toWorld.getBasis() * cast.normal_).normalized();
    result.point = toWorld * cast.point_;
    result.surfaceNormal = toWorld.getBasis() * cast.surface_;
    return true;
}

struct ConvexResult : btCollisionWorld::ConvexResultCallback {
    explicit ConvexResult(bool startOverlapHits) : startOverlapHits_(startOverlapHits) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        if (r.m_hitFraction <= 0 && !startOverlapHits_)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = r.m_hitNormalLocal;
        point = r.m_hitPointLocal;
        found = true;
        return r.m_hitFraction;
    }
    bool startOverlapHits_;
    bool found = false;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
};

// Of the box faces through the contact point, the one facing the motion most squarely.
btVector3 BoxFace(const Body& body, const btVector3& point, const btVector3& motion) {
    const btTransform& toWorld = body.object.getWorldTransform();
    const btVector3 local = toWorld.invXform(point);
    const btVector3 half =
        static_cast<const btBoxShape*>(body.shape.get())->getHalfExtentsWithMargin();
    btVector3 best(0, 0, 0);
    btScalar bestFacing = BT_LARGE_FLOAT;
    for (int a = 0; a < 3; ++a) {
        for (btScalar sign : {-1.0f, 1.0f}) {
            if (std::abs(local[a] - sign * half[a]) > 1e-2f)
                continue;
            btVector3 face(0, 0, 0);
            face[a] = sign;
            face = toWorld.getBasis() * face;
            const btScalar facing = face.dot(motion);
            if (facing < bestFacing) {
                bestFacing = facing;
                best = face;
            }
        }
    }
    return best;
}

// A sphere or capsule as its core segment and the radius around it.
struct Rounded {
    btVector3 a, b;
    btScalar radius = 0;
};
std::optional<Rounded> RoundedShape(const btCollisionShape& shape, const btTransform& at) {
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        return Rounded{at.getOrigin(), at.getOrigin(),
                       static_cast<const btSphereShape&>(shape).getRadius()};
    if (shape.getShapeType() != CAPSULE_SHAPE_PROXYTYPE)
        return std::nullopt;
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    const btVector3 half = at.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
    return Rounded{at.getOrigin() - half, at.getOrigin() + half, capsule.getRadius()};
}

// A query ignores what it starts in, but Bullet first works out how deep the start overlaps,
// which for two rounded shapes is its slowest path (the player's ground probe starts inside
// the player's own capsule every step). Deeper than this, the overlap is beyond doubt.
bool StartsDeepInside(const Body& body, const ConvexSweep& sweep) {
    constexpr btScalar kDeep = 1e-2f;
    const auto moving = RoundedShape(*sweep.shape, sweep.from);
    const auto still = RoundedShape(*body.shape, body.object.getWorldTransform());
    if (!moving || !still)
        return false;
    const btScalar apart = moving->radius + still->radius - kDeep;
    return apart > 0 &&
           SegmentSegmentDistance2(moving->a, moving->b, still->a, still->b) < apart * apart;
}

bool SweepConvex(const Body& body, const ConvexSweep& sweep, SweepResult& result) {
    if (!sweep.startOverlapHits && sweep.skipCertainMisses && StartsDeepInside(body, sweep))
        return false;
    ConvexResult hit(sweep.startOverlapHits);
    hit.m_closestHitFraction = result.fraction;
    btCollisionWorld::objectQuerySingle(sweep.shape, sweep.from, sweep.to,
                                        const_cast<btCollisionObject*>(&body.object),
                                        body.shape.get(), body.object.getWorldTransform(), hit, 0);
    if (!hit.found)
        return false;
    result.fraction = hit.m_closestHitFraction;
    result.normal = hit.normal;
    result.point = hit.point;
    result.surfaceNormal = hit.normal;
    if (body.kind == ShapeKind::Box) {
        const btVector3 face =
            BoxFace(body, hit.point, sweep.to.getOrigin() - sweep.from.getOrigin());
        if (!face.isZero())
            result.surfaceNormal = face;
    }
    return true;
}

// The contact normal from the cast's own geometry: GJK's normal is unreliable when flat faces
// meet. A sphere or capsule's normal runs from the contact to its core; a box takes the face
// it met.
btVector3 ContactNormal(const ConvexSweep& sweep, const SweepResult& result) {
    const int type = sweep.shape->getShapeType();
    if (type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE)
        return result.surfaceNormal.isZero() ? result.normal : result.surfaceNormal;
    const btVector3 centre = sweep.from.getOrigin().lerp(sweep.to.getOrigin(), result.fraction);
    btVector3 core = centre;
    if (type == CAPSULE_SHAPE_PROXYTYPE) {
        const auto* capsule = static_cast<const btCapsuleShape*>(sweep.shape);
        const btVector3 axis = sweep.from.getBasis().getColumn(capsule->getUpAxis());
        const btScalar half = capsule->getHalfHeight();
        core += axis * btClamped((result.point - centre).dot(axis), -half, half);
    }
    const btVector3 normal = core - result.point;
    return normal.length2() > 1e-10f ? normal.normalized() : result.normal;
}

} // namespace

bool SweepTestBody(const Body& body, const ConvexSweep& sweep, SweepResult& result) {
    // Queries come from one thread at a time, but tests and tools may run worlds on others.
    thread_local SweepMemo memo;
    const bool found = body.kind == ShapeKind::Mesh ? memo.Sweep(body, sweep, result, SweepMesh)
                                                    : SweepConvex(body, sweep, result);
    if (!found)
        return false;
    const btVector3 motion = sweep.to.getOrigin() - sweep.from.getOrigin();
    result.normal = ContactNormal(sweep, result);
    if (result.normal.dot(motion) > 0)
        result.normal = -result.normal;
    if (result.surfaceNormal.dot(result.normal) < 0)
        result.surfaceNormal = -result.surfaceNormal;
    return true;
}

} // namespace engine::physics
