#pragma once

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/bullet/CellMeshShape.h"

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace engine::physics {

enum class ShapeKind { Mesh, Box, Sphere, Capsule };

class Body {
public:
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    ShapeKind kind = ShapeKind::Box;
    int layer = Layers::kDefault;
    bool enabled = true;
    bool trigger = false;
    bool inWorld = false;
    void* owner = nullptr;
    std::size_t slot = 0; // index in the world's body list

    CellMeshShape* mesh() const { return static_cast<CellMeshShape*>(shape.get()); }
    const btConvexShape* convex() const { return static_cast<const btConvexShape*>(shape.get()); }
};

struct PhysicsWorld::Impl {
    Impl() {
        // Bodies that merely overlap are never paired up: without this every insertion or move
        // would search the tree for overlaps to pair, into a cache that keeps none.
        broadphase.m_deferedcollide = true;
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    // The world is only ever queried (rays, sweeps, contact tests walk the tree themselves); it
    // is never stepped, so overlapping pairs would go unread. Keeping none spares every removal
    // a scan of the whole pair cache, and chunk meshes touching each other fill none.
    btNullPairCache pairs;
    btDbvtBroadphase broadphase{&pairs};
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::vector<std::unique_ptr<Body>> bodies;
    std::uint64_t insertions = 0;
    std::uint64_t removals = 0;

    void Insert(Body& body) {
        world.addCollisionObject(&body.object, static_cast<int>(Layers::Bit(body.layer)),
                                 static_cast<int>(Layers::CollisionMask(body.layer)));
        body.inWorld = true;
        ++insertions;
    }
    void Withdraw(Body& body) {
        world.removeCollisionObject(&body.object);
        body.inWorld = false;
        ++removals;
    }
    // Enabled bodies are in the broadphase, but for meshes without a triangle: nothing can meet
    // those, and a chunk of air (or one waiting for its first mesh) should cost no tree work.
    static bool Belongs(const Body& body) {
        return body.enabled && !(body.kind == ShapeKind::Mesh && body.mesh()->Empty());
    }
    void Place(Body& body) {
        if (Belongs(body) && !body.inWorld)
            Insert(body);
        else if (!Belongs(body) && body.inWorld)
            Withdraw(body);
    }
};

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btTransform ToBt(const Pose& pose) {
    const glm::quat& q = pose.rotation;
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(pose.position));
}
inline Body* BodyOf(const btCollisionObject* object) {
    return static_cast<Body*>(object->getUserPointer());
}

} // namespace engine::physics
