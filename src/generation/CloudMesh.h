#pragma once

#include "engine/render/Mesh.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

// A soft voxel cloud: a puffy outline on a grid of square cells, a little taller in the middle.
// Cells at the outline are thinner and half see-through, so the cloud has soft edges; each face
// carries its shade in its vertex colours (white on top, shaded sides, a darker underside) and
// its see-through in their alpha.
namespace CloudMesh {

// One puff of the outline: an ellipse on the ground plane, in units.
struct Puff {
    glm::vec2 centre;
    glm::vec2 radius;
};

struct Shades {
    glm::vec3 top, side, bottom;
    float edgeAlpha = 0.55f; // the outline's cells
    float coreAlpha = 0.92f;
};

inline constexpr float cellSize = 2.0f;

// The middle, to be drawn opaque (its alpha mixing in the sky behind: alphaOverSky), with its
// faces joined as far as they go; and the outline, see-through, drawn blended.
struct Meshes {
    std::shared_ptr<engine::Mesh> core, edge;
};

// The cloud's cells: inside any puff; those with an outside neighbour are the outline.
Meshes Build(const std::vector<Puff>& puffs, const Shades& shades);

} // namespace CloudMesh
