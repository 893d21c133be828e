#include "engine/physics/bullet/SegmentTriangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using engine::physics::SegmentTriangleDistance2;

float PointSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
    const btVector3 ab = b - a;
    const float t = std::clamp((p - a).dot(ab) / ab.length2(), 0.0f, 1.0f);
    return (p - (a + ab * t)).length();
}

// Worked out another way: the plane distance when the foot is strictly inside, otherwise the
// nearest edge.
float PointTriangle(const btVector3& p, const btVector3* t) {
    const btVector3 n = (t[1] - t[0]).cross(t[2] - t[0]);
    bool inside = true;
    for (int k = 0; k < 3; ++k)
        inside = inside && (t[(k + 1) % 3] - t[k]).cross(p - t[k]).dot(n) > 0;
    if (inside)
        return std::abs(n.dot(p - t[0])) / n.length();
    return std::min(
        {PointSegment(p, t[0], t[1]), PointSegment(p, t[1], t[2]), PointSegment(p, t[2], t[0])});
}

// The distance along the segment moves by at most the step between samples.
TEST(SegmentTriangle, DistanceMatchesTheNearestOfManyPointsAlongTheSegment) {
    struct Case {
        btVector3 p, q;
        btVector3 t[3];
    };
    const btVector3 flat[3] = {{0, 0, 0}, {0, 0, 2}, {2, 0, 0}};
    std::vector<Case> cases = {
        {{0.5f, 1, 0.5f}, {0.5f, -1, 0.5f}, {flat[0], flat[1], flat[2]}},      // through the middle
        {{0.2f, 0.3f, 0.2f}, {1.2f, 0.3f, 0.5f}, {flat[0], flat[1], flat[2]}}, // level above it
        {{0.5f, 0.7f, 0.5f}, {0.5f, 0.7f, 0.5f}, {flat[0], flat[1], flat[2]}}, // a point over it
        {{3, 0.5f, 3}, {3, 0.5f, 3}, {flat[0], flat[1], flat[2]}},             // a point beside it
        {{-1, 0, 0.5f}, {1, 0, 0.5f}, {flat[0], flat[1], flat[2]}},            // in its plane
        {{-1, 0, -1}, {-3, 0, -3}, {flat[0], flat[1], flat[2]}},  // on an edge line, past a corner
        {{-5, 2, -1}, {5, 2, -1}, {flat[0], flat[1], flat[2]}},   // long, level, outside
        {{1, -0.5f, 1}, {1, -3, 1}, {flat[0], flat[1], flat[2]}}, // below, pointing away
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<float> within(-3.0f, 3.0f);
    auto point = [&] {
        return btVector3(within(random), within(random), within(random));
    };
    while (cases.size() < 400) {
        Case c{point(), point(), {point(), point(), point()}};
        if ((c.t[1] - c.t[0]).cross(c.t[2] - c.t[0]).length() > 0.1f)
            cases.push_back(c);
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        constexpr int kSamples = 2000;
        float sampled = 1e30f;
        for (int s = 0; s <= kSamples; ++s)
            sampled = std::min(sampled,
                               PointTriangle(c.p.lerp(c.q, static_cast<float>(s) / kSamples), c.t));
        const float step = (c.q - c.p).length() / kSamples;
        const float distance = std::sqrt(SegmentTriangleDistance2(c.p, c.q, c.t));
        // Never more than a point of the segment is from the triangle, and never less than the
        // samples allow.
        EXPECT_LE(distance, sampled + 1e-4f) << "case " << i;
        EXPECT_GE(distance, sampled - 0.5f * step - 1e-4f) << "case " << i;
    }
}

} // namespace
