#pragma once

#include "engine/physics/bullet/WorldImpl.h"

#include <btBulletCollisionCommon.h>

namespace engine::physics {

struct ConvexSweep {
    const btConvexShape* shape = nullptr;
    btTransform from;
    btTransform to;
    // Whether touching or overlapping at the start counts (a moving body) or not (a query).
    bool startOverlapHits = true;
    // Whether what could never be hit goes uncast: mesh triangles that a sphere or capsule
    // stays well clear of, and a sphere or capsule that a query starts deep inside. Only tests
    // cast them, to show that skipping them changes nothing.
    bool skipCertainMisses = true;
};

struct SweepResult {
    float fraction = 1.0f;
    btVector3 normal{0, 0, 0}; // world space, facing the swept shape
    btVector3 point{0, 0, 0};  // world space
    // The normal of the face touched (a mesh triangle, a box side); on an edge the contact
    // normal leans between two faces while this stays the face's own.
    btVector3 surfaceNormal{0, 0, 0};
};

// The earliest contact of the swept shape with one body; `result` is only replaced by an
// earlier contact.
bool SweepTestBody(const Body& body, const ConvexSweep& sweep, SweepResult& result);

} // namespace engine::physics
