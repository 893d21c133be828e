#pragma once

#include "engine/physics/Layers.h"

#include <string_view>

namespace engine {
class CharacterController;
class Transform;
} // namespace engine

// The steps the dragon and the pony share while they wander: turning toward the leg's compass
// heading and leaving a dropping on the block under the feet.
namespace WanderSteps {

// A heading counts as reached this close (degrees): a yaw read back from a rotation is seldom
// exactly the one that was set.
inline constexpr float headingTolerance = 0.1f;

// Nothing of `layers` below the body (an area not loaded yet).
bool NoGroundBelow(const engine::Transform& body, engine::LayerMask layers);
// The signed turn from `from` to `to` in degrees, within (-180, 180].
float DeltaAngle(float from, float to);
// Turns the body toward `targetYaw` by at most rotationSpeed * dt * 60 degrees; true while it
// was still turning (the creature does not walk then).
bool TurnTowardHeading(engine::Transform& body, float targetYaw, float rotationSpeed, float dt);
// A dropping on the block under the feet, the ray skipping the creature's own capsule and
// reaching a little into that block so that it meets its top face; logged with `name`. False
// when there was nothing to put it on.
bool PlaceDropping(const engine::Transform& body, const engine::CharacterController* controller,
                   std::string_view name);

} // namespace WanderSteps
