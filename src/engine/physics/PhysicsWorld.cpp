/*
 * Creates, changes and removes bodies and keeps Bullet's collision world in step with them. Impl
 * owns the bodies, each in its own allocation, so a Body pointer stays valid until Remove even
 * when the vector grows or is reordered. Impl::Place settles whether a body is in the world after
 * it is added, enabled or disabled; a new shape or pose for a body already there refreshes its
 * broadphase box.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/bullet/WorldImpl.h"

#include <cassert>

namespace engine::physics {
namespace {

// Half the cylinder between the caps; a capsule shorter than its two caps is a sphere.
float HalfSegment(float radius, float height) {
    // Radius 0.5 and height 2 give 0.5, and twice that plus two caps of 0.5 makes 2 again. Height
    // 0.6 would give -0.2, which is held at 0.
    return std::max(0.0f, 0.5f * height - radius);
}

void BuildMesh(Body& body, std::span<const glm::vec3> vertices,
               std::span<const std::int32_t> indices) {
    int skipped = body.mesh()->Build(vertices, indices);
    // The total is rounded up, so leftover indices count as one more triangle: 7 indices give 3.
    if (skipped > 0)
        log::Warning("physics", "mesh collider: {} of {} triangles left out (bad index or no area)",
                     skipped, (indices.size() + 2) / 3);
}

} // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Bullet's world holds plain pointers to the objects, so they must leave it before impl_ frees
    // the bodies.
    for (auto& body : impl_->bodies)
        if (body->inWorld)
            impl_->world.removeCollisionObject(&body->object);
}

static Body* AddBody(PhysicsWorld::Impl& impl, std::unique_ptr<btCollisionShape> shape,
                     ShapeKind kind, const Pose& pose, bool enabled) {
    auto body = std::make_unique<Body>();
    body->shape = std::move(shape);
    body->kind = kind;
    body->object.setCollisionShape(body->shape.get());
    body->object.setWorldTransform(ToBt(pose));
    // The way back from a Bullet object to its Body, which the queries need for each candidate.
    body->object.setUserPointer(body.get());
    // The size before push_back is the index the body is about to get; Remove relies on it.
    body->slot = impl.bodies.size();
    body->enabled = enabled;
    impl.Place(*body);
    impl.bodies.push_back(std::move(body));
    // The local pointer is empty after the move, so the address is read from the vector.
    return impl.bodies.back().get();
}

Body* PhysicsWorld::AddMesh(std::span<const glm::vec3> vertices,
                            std::span<const std::int32_t> indices, const Pose& pose, bool enabled) {
    auto shape = std::make_unique<CellMeshShape>();
    // The body goes in with an empty shape; SetMesh then fills it along the same path as a later
    // edit.
    Body* body = AddBody(*impl_, std::move(shape), ShapeKind::Mesh, pose, enabled);
    SetMesh(body, vertices, indices);
    return body;
}

Body* PhysicsWorld::AddBox(glm::vec3 halfExtents, const Pose& pose, bool enabled) {
    auto shape = std::make_unique<btBoxShape>(ToBt(halfExtents));
    // A margin would round the corners in Bullet's convex tests.
    shape->setMargin(0);
    return AddBody(*impl_, std::move(shape), ShapeKind::Box, pose, enabled);
}

Body* PhysicsWorld::AddSphere(float radius, const Pose& pose, bool enabled) {
    return AddBody(*impl_, std::make_unique<btSphereShape>(radius), ShapeKind::Sphere, pose,
                   enabled);
}

Body* PhysicsWorld::AddCapsule(float radius, float height, const Pose& pose, bool enabled) {
    // Bullet's capsule height leaves out the caps, whereas `height` includes them.
    auto shape = std::make_unique<btCapsuleShape>(radius, 2.0f * HalfSegment(radius, height));
    return AddBody(*impl_, std::move(shape), ShapeKind::Capsule, pose, enabled);
}

// Frees the body, so the pointer must not be used afterwards; null is ignored. The last body takes
// the free slot: removing slot 1 of four moves the body in slot 3 to slot 1 and rewrites its slot.
void PhysicsWorld::Remove(Body* body) {
    if (body == nullptr)
        return;
    assert(body->slot < impl_->bodies.size() && impl_->bodies[body->slot].get() == body);
    // Must come before the body is freed, as Bullet would keep a pointer to its object.
    if (body->inWorld)
        impl_->Withdraw(*body);
    auto& bodies = impl_->bodies;
    std::size_t slot = body->slot;
    std::swap(bodies[slot], bodies.back());
    bodies[slot]->slot = slot;
    bodies.pop_back();
}

void PhysicsWorld::SetMesh(Body* body, std::span<const glm::vec3> vertices,
                           std::span<const std::int32_t> indices) {
    assert(body->kind == ShapeKind::Mesh);
    BuildMesh(*body, vertices, indices);
    // A body that stays in the world needs just a new box; otherwise the new mesh may change
    // whether it belongs there, so Place decides again.
    if (body->inWorld && Impl::Belongs(*body))
        impl_->world.updateSingleAabb(&body->object);
    else
        impl_->Place(*body);
}

std::size_t PhysicsWorld::MeshBytes(const Body* body) const {
    assert(body->kind == ShapeKind::Mesh);
    return body->mesh()->StorageBytes();
}

void PhysicsWorld::SetBox(Body* body, glm::vec3 halfExtents) {
    assert(body->kind == ShapeKind::Box);
    // This frees the old shape while the Bullet object still points to it, so setCollisionShape
    // has to follow before the object is used.
    body->shape = std::make_unique<btBoxShape>(ToBt(halfExtents));
    // The new shape comes with Bullet's default margin, so it is cleared again as in AddBox.
    body->shape->setMargin(0);
    body->object.setCollisionShape(body->shape.get());
    if (body->inWorld)
        impl_->world.updateSingleAabb(&body->object);
}

void PhysicsWorld::SetSphere(Body* body, float radius) {
    assert(body->kind == ShapeKind::Sphere);
    body->shape = std::make_unique<btSphereShape>(radius);
    body->object.setCollisionShape(body->shape.get());
    if (body->inWorld)
        impl_->world.updateSingleAabb(&body->object);
}

void PhysicsWorld::SetCapsule(Body* body, float radius, float height) {
    assert(body->kind == ShapeKind::Capsule);
    body->shape = std::make_unique<btCapsuleShape>(radius, 2.0f * HalfSegment(radius, height));
    body->object.setCollisionShape(body->shape.get());
    if (body->inWorld)
        impl_->world.updateSingleAabb(&body->object);
}

// For a body outside the world just the transform is stored; Bullet works out the box when the
// object is added.
void PhysicsWorld::SetPose(Body* body, const Pose& pose) {
    body->object.setWorldTransform(ToBt(pose));
    if (body->inWorld)
        impl_->world.updateSingleAabb(&body->object);
}

Pose PhysicsWorld::GetPose(const Body* body) const {
    const btTransform& t = body->object.getWorldTransform();
    btQuaternion q = t.getRotation();
    // glm::quat takes w first, while btQuaternion keeps it last.
    return {ToGlm(t.getOrigin()), glm::quat(q.w(), q.x(), q.y(), q.z())};
}

void PhysicsWorld::SetLayer(Body* body, int layer) {
    assert(layer >= 0 && layer < Layers::kCount);
    body->layer = layer;
    // A body outside the broadphase has no proxy, so just its layer field changes. The mask
    // written here is a copy of the matrix as it stands now.
    if (btBroadphaseProxy* proxy = body->object.getBroadphaseHandle()) {
        proxy->m_collisionFilterGroup = static_cast<int>(Layers::Bit(layer));
        proxy->m_collisionFilterMask = static_cast<int>(Layers::CollisionMask(layer));
    }
}

int PhysicsWorld::GetLayer(const Body* body) const {
    return body->layer;
}

void PhysicsWorld::SetEnabled(Body* body, bool enabled) {
    // Repeated calls with the same state leave the broadphase alone.
    if (body->enabled == enabled)
        return;
    body->enabled = enabled;
    impl_->Place(*body);
}

bool PhysicsWorld::IsEnabled(const Body* body) const {
    return body->enabled;
}
void PhysicsWorld::SetTrigger(Body* body, bool trigger) {
    // The world needs no update, because the queries read this flag as they test each body.
    body->trigger = trigger;
}
bool PhysicsWorld::IsTrigger(const Body* body) const {
    return body->trigger;
}
void PhysicsWorld::SetOwner(Body* body, void* owner) {
    body->owner = owner;
}
void* PhysicsWorld::GetOwner(const Body* body) const {
    return body->owner;
}
int PhysicsWorld::BodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}

std::uint64_t PhysicsWorld::Insertions() const {
    return impl_->insertions;
}

std::uint64_t PhysicsWorld::Removals() const {
    return impl_->removals;
}

} // namespace engine::physics
