#include "engine/physics/bullet/SegmentTriangle.h"

#include <algorithm>

namespace engine::physics {
namespace {

// Whether the foot of x on the triangle's plane lies on the triangle, with edges a hair
// generous: a foot just outside then answers its plane distance, which is never more than its
// true distance.
bool FootOnTriangle(const btVector3& x, const btVector3* t, const btVector3& normal) {
    const btScalar tolerance = -1e-4f * normal.length2();
    for (int k = 0; k < 3; ++k) {
        const btVector3& u = t[k];
        const btVector3& v = t[(k + 1) % 3];
        if ((v - u).cross(x - u).dot(normal) < tolerance)
            return false;
    }
    return true;
}

} // namespace

btScalar SegmentSegmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                                 const btVector3& q2) {
    constexpr btScalar kPoint = 1e-12f;
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    if (a <= kPoint && e <= kPoint)
        return r.length2();
    if (a <= kPoint) {
        t = std::clamp(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= kPoint) {
            s = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            // The closest points of the two lines, then each clamped onto its segment in turn;
            // for parallel lines any point of the first will do, so its start.
            const btScalar b = d1.dot(d2), denominator = a * e - b * b;
            if (denominator > 0)
                s = std::clamp((b * f - c * e) / denominator, btScalar(0), btScalar(1));
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

// Unless the segment passes through the triangle, the nearest pair has an end of the segment
// or a point of an edge: an end over the triangle is as far as its plane distance, and the
// rest is the distance to the nearest edge.
btScalar SegmentTriangleDistance2(const btVector3& p, const btVector3& q, const btVector3* t) {
    const btVector3 normal = (t[1] - t[0]).cross(t[2] - t[0]);
    const btScalar n2 = normal.length2();
    const btScalar dp = normal.dot(p - t[0]), dq = normal.dot(q - t[0]);
    if (((dp <= 0 && dq >= 0) || (dp >= 0 && dq <= 0)) && dp != dq &&
        FootOnTriangle(p + (q - p) * (dp / (dp - dq)), t, normal))
        return 0;
    btScalar best = std::min({SegmentSegmentDistance2(p, q, t[0], t[1]),
                              SegmentSegmentDistance2(p, q, t[1], t[2]),
                              SegmentSegmentDistance2(p, q, t[2], t[0])});
    if (FootOnTriangle(p, t, normal))
        best = std::min(best, dp * dp / n2);
    if (FootOnTriangle(q, t, normal))
        best = std::min(best, dq * dq / n2);
    return best;
}

} // namespace engine::physics
