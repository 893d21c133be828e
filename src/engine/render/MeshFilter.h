#pragma once

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

// Holds the mesh an object shows (the mesh holder). Meshes may be shared between holders.
class MeshFilter : public Component {
public:
    // The held mesh, made empty on first use when there is none.
    Mesh& mesh();
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

private:
    std::shared_ptr<Mesh> mesh_;
};

} // namespace engine
