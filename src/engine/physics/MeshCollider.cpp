/*
 * Owns a mesh body that starts empty and disabled; SetMesh refills it in place, so the body
 * pointer stays the same across edits.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

MeshCollider::MeshCollider() {
    Adopt(Physics::World().AddMesh({}, {}, {}, false), true);
}

void MeshCollider::SetMesh(std::span<const glm::vec3> vertices,
                           std::span<const std::int32_t> triangles) {
    Physics::World().SetMesh(body(), vertices, triangles);
    // Counts the triangles passed in, including those the build leaves out.
    triangleCount_ = static_cast<int>(triangles.size() / 3);
}

std::size_t MeshCollider::storageBytes() const {
    return Physics::World().MeshBytes(body());
}

void MeshCollider::ClearMesh() {
    SetMesh({}, {});
}

} // namespace engine
