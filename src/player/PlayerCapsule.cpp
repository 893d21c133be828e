#include "player/PlayerCapsule.h"

#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <glm/glm.hpp>

namespace {

// Distance from a value to the interval [low, high]; 0 inside it.
float OutsideBy(float value, float low, float high) {
    return std::max({low - value, value - high, 0.0f});
}

// Touching is not overlapping: a player standing on a block or against one rests at exactly
// one radius from it, give or take the controller's rounding.
constexpr float kTouchTolerance = 0.01f;

} // namespace

PlayerCapsule PlayerCapsule::Of(const engine::CharacterController& controller) {
    return {controller.transform().position() + controller.center(), controller.radius(),
            controller.height()};
}

// The capsule is every point within `radius` of its vertical core segment; the cell is a unit
// box centred on the cell. Both upright, the nearest points are found axis by axis.
bool PlayerCapsule::Overlaps(const WorldPos& cell) const {
    const glm::vec3 c(static_cast<float>(cell.x), static_cast<float>(cell.y),
                      static_cast<float>(cell.z));
    const float halfCore = std::max(0.0f, height / 2.0f - radius);
    const float dx = OutsideBy(centre.x, c.x - 0.5f, c.x + 0.5f);
    const float dz = OutsideBy(centre.z, c.z - 0.5f, c.z + 0.5f);
    // The core spans [centre.y - halfCore, centre.y + halfCore]; the cell [c.y - 0.5, c.y + 0.5].
    const float dy = std::max(0.0f, std::abs(centre.y - c.y) - halfCore - 0.5f);
    return dx * dx + dy * dy + dz * dz < (radius - kTouchTolerance) * (radius - kTouchTolerance);
}
