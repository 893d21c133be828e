#pragma once

#include "engine/physics/RayHit.h"
#include "world/Block.h"

#include <functional>
#include <glm/vec3.hpp>

// What the dig, place and fire buttons do to the block a ray hit. The button handler casts the
// ray; these take the hit from there. Writes go through Terrain, so hits on no chunk and targets
// at y = 0 or below change nothing.
namespace BlockEditing {

// A cell whose centre is this close to the player's position (or closer) is never built into.
inline constexpr float minPlaceDistance = 0.8f;

// Plays the remove sound and leaves water at the water line, air elsewhere.
void Dig(const engine::RayHit& hit);
// Plays the place sound; then, unless the pony was hit or the cell in front of the hit face is
// within minPlaceDistance of `playerPosition`, writes the block `equipped` makes there. True
// when the write was handed to the world.
bool Place(const engine::RayHit& hit, glm::vec3 playerPosition,
           const std::function<BlockRef()>& equipped);
// Sets the hit block alight when it is flammable; true when a fire was written.
bool Ignite(const engine::RayHit& hit);

} // namespace BlockEditing
