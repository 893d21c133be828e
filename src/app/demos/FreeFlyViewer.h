#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace app::demos {

// A viewpoint that flies where it looks, for exploring a world without a player: W A S D move,
// Space and Left Control rise and sink, Left Shift goes fast; the arrow keys and the mouse look.
// The object itself only turns about y (so what follows it stays level); the head child pitches.
class FreeFlyViewer : public engine::Component {
public:
    engine::Transform* head = nullptr;
    float speed = 12.0f;           // units per second
    float fastSpeed = 45.0f;       // with Left Shift
    float keyLookSpeed = 90.0f;    // degrees per second
    float mouseLookDegrees = 3.0f; // per unit of the mouse axes
    float yaw = 0.0f;
    float pitch = 0.0f; // positive looks down

    void Start() override;
    void Update() override;

private:
    void Look(float dt);
    void Move(float dt);
    void ApplyRotation();
};

} // namespace app::demos
