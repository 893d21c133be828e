#pragma once

#include "engine/physics/bullet/WorldImpl.h"

#include <btBulletCollisionCommon.h>

namespace engine::physics {

struct RaySegment {
    btVector3 from;
    btVector3 to;
    float length = 0; // |to - from|
    bool hitBackfaces = false;
};

// The nearest hit of the segment on one body, in world space, or false. A ray that starts
// inside a convex body does not hit it. Hits on planar faces lie exactly on the face's plane.
bool RayTestBody(const Body& body, const RaySegment& ray, WorldHit& hit);

} // namespace engine::physics
