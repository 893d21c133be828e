#pragma once

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace engine {
class Transform;
namespace ui {
class RectTransform;
}
} // namespace engine

// Turns the compass needle on the screen with the player's heading toward the north point.
class Compass : public engine::Component {
public:
    // The point the needle shows the way to.
    static constexpr glm::vec3 northPoint{0.0f, 0.0f, 10.0f};

    engine::ui::RectTransform* CompassNeedle = nullptr;
    // Turned toward the north point every frame; a child of the player's body, so that its
    // local yaw is the bearing relative to where the player looks.
    engine::Transform* compassTransform = nullptr;

    void Update() override;
};
