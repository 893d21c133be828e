#pragma once

#include <LinearMath/btVector3.h>

namespace engine::physics {

// The squared distance between segment pq and triangle abc, which must have an area. The
// answer is the distance of a pair of actual points, so float rounding moves it by a few
// steps of the coordinates, not more.
btScalar SegmentTriangleDistance2(const btVector3& p, const btVector3& q,
                                  const btVector3* triangle);

// The squared distance between segments p1q1 and p2q2; either may be a single point.
btScalar SegmentSegmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                                 const btVector3& q2);

} // namespace engine::physics
