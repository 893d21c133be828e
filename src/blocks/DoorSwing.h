#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

// Swings a door leaf open, away from the player, when the player comes near, and shut again
// once the player has gone. Closing waits for a larger distance than opening so that a player
// standing at the edge does not make the door flap.
class DoorSwing : public engine::Component {
public:
    static constexpr float openDistance = 2.0f;
    static constexpr float closeDistance = 3.0f;
    static constexpr float openAngle = 90.0f;
    static constexpr float swingSeconds = 0.3f; // closed to fully open

    // Turned about its own vertical axis; set by the model.
    engine::Transform* hinge = nullptr;

    void Update() override;

    bool isOpen() const { return open_; }
    float angle() const { return angle_; }

private:
    void Decide();

    bool open_ = false;
    float angle_ = 0.0f;
    float targetAngle_ = 0.0f;
};
