#pragma once

#include "engine/physics/Layers.h"
#include "engine/physics/RayHit.h"

#include <glm/vec3.hpp>

namespace engine {
class Camera;
class Transform;
} // namespace engine

// The editing ray: from the camera through the centre of the screen. Shared by the button
// handler (digging, placing, fire) and the highlight box, which must agree on the target.
namespace ForwardRay {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// Through the screen point (width / 2, height / 2), both halves integer divisions, so an odd
// screen size aims half a pixel off the exact centre.
Ray CentreRay(const engine::Camera& camera);

// The nearest hit within maxDistance, leaving out the hits on `self` (the player's body). A
// placing ray that passed through the body counts only while `selfGrounded` is false: the
// player may build under its own feet in mid-jump but not into itself standing. On false, `hit`
// is cleared.
bool RaycastForwardWithoutSelf(const engine::Camera& camera, const engine::Transform* self,
                               bool selfGrounded, float maxDistance, engine::LayerMask mask,
                               engine::RayHit& hit, bool placing);

} // namespace ForwardRay
