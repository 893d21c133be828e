/*
 * Makes the held mesh on first access, replacing a null.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

Mesh& MeshFilter::mesh() {
    if (!mesh_)
        mesh_ = std::make_shared<Mesh>();
    return *mesh_;
}

} // namespace engine
