#pragma once

#include "engine/render/Material.h"

#include <memory>

// The materials the game's meshes are drawn with. Each call makes a new material, so holders
// that change theirs (texture offsets) need no copy; share one result between holders to keep
// draws batched.
namespace engine::Materials {

// Opaque cubes textured from the block atlas.
std::shared_ptr<Material> SolidBlocks();
// Glass and gems: blended over what is behind, drawn after opaque, back to front per object.
std::shared_ptr<Material> WalkableTransparent();
// Plants, fences, doors' empty cells: alpha-tested cut-outs, lit from both sides.
std::shared_ptr<Material> NoWalk();
// Water surfaces: blended, gently bobbing, the water tile repeated once per atlas cell.
std::shared_ptr<Material> Water();
// Models coloured per vertex (creatures, eggs, props).
std::shared_ptr<Material> VertexColoured();
// Models with their own picture.
std::shared_ptr<Material> Textured(std::shared_ptr<Texture> texture,
                                   BlendMode blend = BlendMode::Opaque);

} // namespace engine::Materials
