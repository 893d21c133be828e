/*
 * Finds where a ray segment first meets one body, choosing the test by shape kind. Meshes and
 * boxes are tested in the body's local space, then MakeHit puts the world point exactly on the
 * face's plane. Spheres are solved in world space, and capsules go to Bullet. The caller's hit is
 * written only on success.
 */
#include "engine/physics/bullet/RayTests.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {
namespace {

// An axis normal is made exact, and the point is put exactly on the plane through
// `onPlane`: a ray on a block face must land on k + 0.5 itself, not a rounding step away.
void SnapToPlane(btVector3& point, btVector3& normal, const btVector3& onPlane) {
    constexpr float kAxis = 1e-6f;
    for (int a = 0; a < 3; ++a) {
        // With both other components negligible the normal lies along axis a, so only that
        // coordinate is replaced: 3.4999998 on a plane at 3.5 becomes 3.5.
        const int b = (a + 1) % 3, c = (a + 2) % 3;
        if (std::abs(normal[b]) < kAxis && std::abs(normal[c]) < kAxis) {
            const float sign = normal[a] >= 0 ? 1.0f : -1.0f;
            normal.setZero();
            normal[a] = sign;
            point[a] = onPlane[a];
            return;
        }
    }
    // Takes off the signed distance along the normal, which must have unit length.
    point -= normal * normal.dot(point - onPlane);
}

WorldHit MakeHit(const Body& body, const RaySegment& ray, float fraction, const btVector3& normal,
                 const btVector3& onPlane, bool planar) {
    btVector3 point = ray.from.lerp(ray.to, fraction);
    btVector3 n = normal;
    if (planar)
        SnapToPlane(point, n, onPlane);
    return {ToGlm(point), ToGlm(n), fraction * ray.length, const_cast<Body*>(&body)};
}

bool RayMesh(const Body& body, const RaySegment& ray, WorldHit& hit) {
    const btTransform& toWorld = body.object.getWorldTransform();
    const btTransform toLocal = toWorld.inverse();
    CellMeshShape::RayResult result;
    if (!body.mesh()->RayNearest(toLocal * ray.from, toLocal * ray.to, ray.hitBackfaces, result))
        return false;
    // Any corner lies on the triangle's plane. The local fraction holds in world space too, since
    // the transform keeps ratios along a segment.
    const btVector3 onPlane = toWorld * body.mesh()->Corner(result.triangle, 0);
    hit = MakeHit(body, ray, result.fraction, toWorld.getBasis() * result.normal, onPlane, true);
    return true;
}

// The last entry into a pair of faces must not come after the first exit. With half 0.5, from.x -2
// and delta.x 4, the x pair spans 0.375 to 0.625, so the hit is at x = -0.5.
bool RayBox(const Body& body, const RaySegment& ray, WorldHit& hit) {
    const btTransform& toWorld = body.object.getWorldTransform();
    const btTransform toLocal = toWorld.inverse();
    const btVector3 half =
        static_cast<const btBoxShape*>(body.shape.get())->getHalfExtentsWithMargin();
    const btVector3 from = toLocal * ray.from, delta = toLocal * ray.to - from;
    float enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    for (int a = 0; a < 3; ++a) {
        if (delta[a] == 0) {
            if (std::abs(from[a]) > half[a])
                return false;
            continue;
        }
        float t0 = (-half[a] - from[a]) / delta[a], t1 = (half[a] - from[a]) / delta[a];
        if (t0 > t1)
            std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = a;
        }
        leave = std::min(leave, t1);
    }
    // No axis is set for a segment of zero length; a negative entry means the start is inside the
    // box or already past it.
    if (axis < 0 || enter > leave || enter < 0 || enter > 1)
        return false;
    btVector3 normal(0, 0, 0);
    normal[axis] = delta[axis] > 0 ? -1.0f : 1.0f;
    btVector3 onFace(0, 0, 0);
    onFace[axis] = normal[axis] * half[axis];
    hit = MakeHit(body, ray, enter, toWorld.getBasis() * normal, toWorld * onFace, true);
    return true;
}

bool RaySphere(const Body& body, const RaySegment& ray, WorldHit& hit) {
    const btVector3 centre = body.object.getWorldTransform().getOrigin();
    const float radius = static_cast<const btSphereShape*>(body.shape.get())->getRadius();
    const btVector3 delta = ray.to - ray.from, offset = ray.from - centre;
    // Coefficients of a*t*t + 2*b*t + c = 0. From x = -3 to 1 against a unit sphere at the origin,
    // a = 16, b = -12, c = 8, and t = (12 - 4) / 16 = 0.5.
    const float a = delta.length2(), b = offset.dot(delta), c = offset.length2() - radius * radius;
    if (c <= 0 || a == 0)
        return false;
    const float discriminant = b * b - a * c;
    if (discriminant < 0)
        return false;
    const float t = (-b - std::sqrt(discriminant)) / a;
    if (t < 0 || t > 1)
        return false;
    const btVector3 point = ray.from.lerp(ray.to, t);
    hit = {ToGlm(point), ToGlm((point - centre).normalized()), t * ray.length,
           const_cast<Body*>(&body)};
    return true;
}

// Compares with the nearest core point, the core running along local Y. With half height 0.5 and
// radius 0.3, a point at y = 0.7 on the axis is 0.2 from the core, so inside.
bool InsideCapsule(const Body& body, const btVector3& point) {
    const auto* capsule = static_cast<const btCapsuleShape*>(body.shape.get());
    const btVector3 local = body.object.getWorldTransform().invXform(point);
    const float half = capsule->getHalfHeight();
    const btVector3 nearest(0, std::clamp(local.y(), -half, half), 0);
    return (local - nearest).length2() < capsule->getRadius() * capsule->getRadius();
}

bool RayConvex(const Body& body, const RaySegment& ray, WorldHit& hit) {
    // A start inside must miss, as it does for boxes and spheres.
    if (body.kind == ShapeKind::Capsule && InsideCapsule(body, ray.from))
        return false;
    btCollisionWorld::ClosestRayResultCallback result(ray.from, ray.to);
    btTransform from(btQuaternion::getIdentity(), ray.from),
        to(btQuaternion::getIdentity(), ray.to);
    btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(&body.object),
                                    body.shape.get(), body.object.getWorldTransform(), result);
    if (!result.hasHit())
        return false;
    hit = {ToGlm(result.m_hitPointWorld), ToGlm(result.m_hitNormalWorld.normalized()),
           result.m_closestHitFraction * ray.length, const_cast<Body*>(&body)};
    return true;
}

} // namespace

bool RayTestBody(const Body& body, const RaySegment& ray, WorldHit& hit) {
    switch (body.kind) {
    case ShapeKind::Mesh:
        return RayMesh(body, ray, hit);
    case ShapeKind::Box:
        return RayBox(body, ray, hit);
    case ShapeKind::Sphere:
        return RaySphere(body, ray, hit);
    case ShapeKind::Capsule:
        return RayConvex(body, ray, hit);
    }
    return false;
}

} // namespace engine::physics
