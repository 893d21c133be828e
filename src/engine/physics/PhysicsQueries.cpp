// The queries of PhysicsWorld: the broadphase finds candidate bodies, the per-body tests of
// bullet/RayTests and bullet/SweepTests find the contacts.
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/bullet/BroadphaseWalk.h"
#include "engine/physics/bullet/RayTests.h"
#include "engine/physics/bullet/SweepTests.h"
#include "engine/physics/bullet/WorldImpl.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine::physics {
namespace {

// "Unlimited" rays still need an end point for the broadphase.
constexpr float kLongestRay = 1.0e5f;

// Rays and sphere casts go by the caller's mask alone; the layer matrix plays no part here, unlike
// in SweepBody.
bool Accepts(const Body& body, const QueryFilter& filter) {
    return body.enabled && &body != filter.ignore && (Layers::Bit(body.layer) & filter.layerMask) &&
           !(filter.ignoreTriggers && body.trigger);
}

// `direction` need not have unit length: (0, 0, 2) with a maxDistance of 10 is scaled by 10 / 2 =
// 5, so the end lies 10 units away. An infinite distance is cut to kLongestRay, which keeps the
// end point finite.
bool MakeSegment(glm::vec3 origin, glm::vec3 direction, float maxDistance, bool backfaces,
                 RaySegment& ray) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused too; `length <= 0` would let it
    // through.
    if (!(length > 0) || !(maxDistance > 0))
        return false;
    const float reach = std::min(maxDistance, kLongestRay);
    ray.from = ToBt(origin);
    ray.to = ToBt(origin + direction * (reach / length));
    ray.length = reach;
    ray.hitBackfaces = backfaces;
    return true;
}

} // namespace

std::optional<WorldHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction,
                                              float maxDistance, const QueryFilter& filter) const {
    RaySegment ray;
    if (!MakeSegment(origin, direction, maxDistance, raysHitBackfaces_, ray))
        return std::nullopt;
    std::optional<WorldHit> best;
    // A ray has no width, so the box carried along it is empty; Sweep passes the box of its shape
    // instead.
    const btVector3 none(0, 0, 0);
    WalkBroadphase(impl_->broadphase, ray.from, ray.to, none, none,
                   [&](const btCollisionObject& object) -> btScalar {
                       const Body& body = *BodyOf(&object);
                       WorldHit hit;
                       if (Accepts(body, filter) && RayTestBody(body, ray, hit) &&
                           (!best || hit.distance < best->distance))
                           best = hit;
                       // Tells the walk how far it still has to look: up to the nearest hit so
                       // far, or without limit while there is none.
                       return best ? best->distance : BT_LARGE_FLOAT;
                   });
    return best;
}

std::vector<WorldHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                               float maxDistance, const QueryFilter& filter) const {
    std::vector<WorldHit> hits;
    RaySegment ray;
    if (!MakeSegment(origin, direction, maxDistance, raysHitBackfaces_, ray))
        return hits;
    const btVector3 none(0, 0, 0);
    WalkBroadphase(impl_->broadphase, ray.from, ray.to, none, none,
                   [&](const btCollisionObject& object) -> btScalar {
                       const Body& body = *BodyOf(&object);
                       WorldHit hit;
                       if (Accepts(body, filter) && RayTestBody(body, ray, hit))
                           hits.push_back(hit);
                       // The limit never shrinks, since bodies behind the nearest hit are wanted
                       // too.
                       return BT_LARGE_FLOAT;
                   });
    // Hits were stored in the order the walk found them. std::sort is not stable, so hits at equal
    // distances may come out in any order.
    std::sort(hits.begin(), hits.end(),
              [](const WorldHit& a, const WorldHit& b) { return a.distance < b.distance; });
    return hits;
}

// Shared by SphereCast and SweepBody, which differ in shape, path and in the bodies they accept.
// bestBody changes just when SweepTestBody returns true, so it goes with the contact left in
// `best`. The contact is kept as a fraction of the path: 0.25 of a length of 8 is a distance of 2.
static std::optional<SweepHit> Sweep(const PhysicsWorld::Impl& impl, const ConvexSweep& sweep,
                                     float length, auto accepts) {
    btVector3 boxMin, boxMax;
    // Rotation without translation: the box must be relative to the shape's origin, because the
    // path of that origin is passed to the walk separately.
    btTransform rotation(sweep.from.getRotation());
    sweep.shape->getAabb(rotation, boxMin, boxMax);
    SweepResult best;
    const Body* bestBody = nullptr;
    auto& broadphase = const_cast<btDbvtBroadphase&>(impl.broadphase);
    WalkBroadphase(broadphase, sweep.from.getOrigin(), sweep.to.getOrigin(), boxMin, boxMax,
                   [&](const btCollisionObject& object) -> btScalar {
                       const Body& body = *BodyOf(&object);
                       if (accepts(body) && SweepTestBody(body, sweep, best))
                           bestBody = &body;
                       return best.fraction * length;
                   });
    if (bestBody == nullptr)
        return std::nullopt;
    SweepHit hit;
    hit.point = ToGlm(best.point);
    hit.normal = ToGlm(best.normal);
    hit.distance = best.fraction * length;
    hit.body = const_cast<Body*>(bestBody);
    hit.surfaceNormal = ToGlm(best.surfaceNormal);
    return hit;
}

std::optional<WorldHit> PhysicsWorld::SphereCast(glm::vec3 origin, float radius,
                                                 glm::vec3 direction, float maxDistance,
                                                 const QueryFilter& filter) const {
    // Just the end points and the length of this segment are used, so its backface setting has no
    // effect on the sweep.
    RaySegment ray;
    if (!(radius > 0) || !MakeSegment(origin, direction, maxDistance, false, ray))
        return std::nullopt;
    btSphereShape sphere(radius);
    // A sphere is the same in every rotation, so identity serves at both ends.
    ConvexSweep sweep{&sphere, btTransform(btQuaternion::getIdentity(), ray.from),
                      btTransform(btQuaternion::getIdentity(), ray.to), false};
    auto hit =
        Sweep(*impl_, sweep, ray.length, [&](const Body& body) { return Accepts(body, filter); });
    if (!hit)
        return std::nullopt;
    return static_cast<WorldHit>(*hit);
}

// Starts from the given pose, not the body's stored one, so a caller can try a move before making
// it. The rotation stays fixed along the way. No motion gives no hit, and neither does a mesh,
// which has no convex shape to sweep.
std::optional<SweepHit> PhysicsWorld::SweepBody(const Body* body, const Pose& from,
                                                glm::vec3 motion) const {
    const float length = glm::length(motion);
    if (!(length > 0) || body->kind == ShapeKind::Mesh)
        return std::nullopt;
    const btTransform start = ToBt(from);
    btTransform end = start;
    end.setOrigin(start.getOrigin() + ToBt(motion));
    ConvexSweep sweep{body->convex(), start, end, true};
    const LayerMask collides = Layers::CollisionMask(body->layer);
    return Sweep(*impl_, sweep, length, [&](const Body& other) {
        return other.enabled && &other != body && !other.trigger &&
               (Layers::Bit(other.layer) & collides);
    });
}

namespace {

// Gathers the contacts of one contactTest. Bullet gives overlap as a negative distance, so with
// depth_ at 0.01 a distance of -0.03 sets `found` and -0.005 does not. `out` is the push for the
// deepest contact alone: the normal towards this body times the overlap, here 0.03 units long.
struct PenetrationCheck : btCollisionWorld::ContactResultCallback {
    PenetrationCheck(const Body& self, float depth) : self_(self), depth_(depth) {}

    // Replaces Bullet's own test of the group and mask bits stored in the proxy, so that the
    // current layer matrix decides.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Body& other = *BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return &other != &self_ && other.enabled && !other.trigger &&
               (Layers::Bit(other.layer) & Layers::CollisionMask(self_.layer));
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                             int, const btCollisionObjectWrapper*, int, int) override {
        const float distance = point.getDistance();
        if (distance < -depth_)
            found = true;
        // `deepest` starts at 0, so contacts that touch without overlapping leave the push at
        // zero.
        if (distance < deepest) {
            deepest = distance;
            // Bullet's normal points from the second object towards the first.
            const bool selfFirst = first->getCollisionObject() == &self_.object;
            out = (selfFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB) * -distance;
        }
        return 0;
    }

    const Body& self_;
    float depth_;
    bool found = false;
    float deepest = 0.0f;
    btVector3 out{0, 0, 0};
};

} // namespace

// Moves the body to `pose` for the test and then puts its transform back. contactTest takes the
// box from the object's transform, so the broadphase needs no update. The body does change for a
// moment, though the callers are const, so two checks of one body must not run at the same time.
static PenetrationCheck CheckAt(btCollisionWorld& world, const Body& body, const Pose& pose,
                                float depth) {
    auto& object = const_cast<btCollisionObject&>(body.object);
    const btTransform kept = object.getWorldTransform();
    object.setWorldTransform(ToBt(pose));
    PenetrationCheck check(body, depth);
    world.contactTest(&object, check);
    object.setWorldTransform(kept);
    return check;
}

bool PhysicsWorld::Penetrates(const Body* body, const Pose& pose, float depth) const {
    if (body->kind == ShapeKind::Mesh)
        return false;
    return CheckAt(impl_->world, *body, pose, depth).found;
}

// The push answers the deepest contact alone; a body overlapping several others may need another
// call from its new pose.
glm::vec3 PhysicsWorld::PenetrationPush(const Body* body, const Pose& pose) const {
    if (body->kind == ShapeKind::Mesh)
        return glm::vec3(0.0f);
    return ToGlm(CheckAt(impl_->world, *body, pose, 0.0f).out);
}

} // namespace engine::physics
