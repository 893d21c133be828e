#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <span>

namespace engine {

// A static triangle mesh in the object's space (the object's scale does not apply). Replacing
// the mesh is cheap enough to do in the frame of a block edit. Triangles are one-sided: rays
// and moving bodies meet only their front (clockwise seen from the front).
class MeshCollider : public Collider {
public:
    MeshCollider();

    // `triangles` holds three vertex indices per triangle; bad triangles are left out and logged.
    void SetMesh(std::span<const glm::vec3> vertices, std::span<const std::int32_t> triangles);
    void ClearMesh();
    int triangleCount() const { return triangleCount_; }
    std::size_t storageBytes() const;

private:
    int triangleCount_ = 0;
};

} // namespace engine
