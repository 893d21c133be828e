#pragma once

#include "engine/physics/RayHit.h"
#include "player/PlayerCapsule.h"
#include "world/Block.h"

#include <functional>

// What the dig, place and fire buttons do to the block a ray hit. The button handler casts the
// ray; these take the hit from there. Writes go through Terrain, so hits on no chunk and targets
// at y = 0 or below change nothing.
namespace BlockEditing {

// Plays the remove sound and leaves water at the water line, air elsewhere.
void Dig(const engine::RayHit& hit);
// Plays the place sound; then, unless the pony was hit or the cell in front of the hit face is
// one the player's body takes up (feet or head), writes the block `equipped` makes there. True
// when the write was handed to the world.
bool Place(const engine::RayHit& hit, const PlayerCapsule& body,
           const std::function<BlockRef()>& equipped);
// Sets the hit block alight when it is flammable; true when a fire was written.
bool Ignite(const engine::RayHit& hit);

} // namespace BlockEditing
