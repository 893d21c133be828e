#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// Turns the player's body (yaw) and camera (pitch) from the look axes, or follows the headset
// in VR mode. Held by the first-person controller; not a component of its own.
class PlayerLook {
public:
    // Kept with the player's settings; the turning law below does not use them.
    float XSensitivity = 1.0f;
    float YSensitivity = 1.0f;
    // Kept with the settings; the pitch is clamped whatever it says.
    bool clampVerticalRotation = true;
    float MinimumX = -80.0f; // degrees; negative looks up
    float MaximumX = 80.0f;
    float xSpeed = 2.0f; // degrees per unit of "Mouse X" at sensitivity 1
    float ySpeed = 2.0f; // degrees per unit of "Mouse Y" at sensitivity 1
    glm::quat m_CharacterTargetRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat m_CameraTargetRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool m_cursorIsLocked = true;
    engine::GameObject* camHolder = nullptr;
    bool xrPreviousEnabled = false;

    void Init(engine::Transform& body, engine::Transform& camera, engine::GameObject* holder);
    void LookRotation(engine::Transform& body, engine::Transform& camera);
    // Turns the body to `yaw` and tilts the camera by `pitch` (degrees, positive looks down)
    // through the look's own targets, so the next look input goes on from there instead of
    // snapping back.
    void Face(engine::Transform& body, engine::Transform& camera, float yaw, float pitch);

    // The look sensitivity of the settings. Until the settings install theirs, the stored
    // "Sensitivity" preference (2 when never chosen) is read.
    static void SetSensitivitySource(std::function<float()> source);
    static float Sensitivity();

    // Pitch of a rotation about x alone, clamped into [minimum, maximum] degrees.
    static glm::quat ClampRotationAroundXAxis(glm::quat q, float minimum, float maximum);

private:
    void LookFromAxes(engine::Transform& body, engine::Transform& camera);
    void FollowHeadset(engine::Transform& body, engine::Transform& camera);
    void TakeOverFromHeadset(const engine::Transform& body, const engine::Transform& camera);
};
