#pragma once

#include "world/WorldPos.h"

#include <glm/vec3.hpp>

namespace engine {
class CharacterController;
}

// The player's capsule in world space, for asking which block cells the body takes up. A cell
// the capsule merely touches (the ground it stands on, the wall it leans on) is not taken.
struct PlayerCapsule {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    float height = 0.0f; // end to end, both caps included

    static PlayerCapsule Of(const engine::CharacterController& controller);

    bool Overlaps(const WorldPos& cell) const;
};
