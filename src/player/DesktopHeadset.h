#pragma once

#include "engine/core/Component.h"

namespace engine {
class Camera;
}

// The headset of a computer: while the headset mode is on, the look axes (the mouse) turn the
// camera's own rotation as a phone's motion sensors would, so the look controller can follow
// it. Each time the mode is entered the pose starts level and facing the player's heading.
class DesktopHeadset : public engine::Component {
public:
    engine::Camera* camera = nullptr; // the main camera when not set
    float degreesPerUnit = 4.0f;      // of "Mouse X" and "Mouse Y"
    float maximumPitch = 80.0f;
    float yaw = 0.0f;
    float pitch = 0.0f;

    void Update() override;

private:
    void StartAhead();

    bool wasOn_ = false;
};
