/*
 * Keeps the body's yaw and the camera's pitch as two target rotations and writes them to the
 * transforms. Init seeds the targets and belongs before the first LookRotation, which takes one of
 * three paths: the look axes while the headset mode is off, a single levelling of the camera on
 * the first call with it on, then following the headset. xrPreviousEnabled carries that state
 * between calls, so the first call after leaving the headset rebuilds the targets from the view.
 */
#include "player/PlayerLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};

// The static lives inside the function, so it is ready whenever another file first calls, even
// during static initialisation.
std::function<float()>& SensitivitySource() {
    static std::function<float()> source;
    return source;
}

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), kUp);
}

} // namespace

void PlayerLook::SetSensitivitySource(std::function<float()> source) {
    SensitivitySource() = std::move(source);
}

float PlayerLook::Sensitivity() {
    // An empty function tests false, so installing nullptr goes back to the stored preference.
    if (SensitivitySource())
        return SensitivitySource()();
    return engine::Preferences::GetFloat("Sensitivity", 2.0f);
}

void PlayerLook::Init(engine::Transform& body, engine::Transform& camera,
                      engine::GameObject* holder) {
    m_CharacterTargetRot = body.localRotation();
    m_CameraTargetRot = camera.localRotation();
    camHolder = holder;
}

void PlayerLook::LookRotation(engine::Transform& body, engine::Transform& camera) {
    if (!engine::XRSettings::enabled) {
        LookFromAxes(body, camera);
    } else if (!xrPreviousEnabled) {
        // The headset takes over from a level view.
        xrPreviousEnabled = true;
        camera.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    } else {
        FollowHeadset(body, camera);
    }
}

// Leaving the headset, the look goes on from where the headset left the view, not from the
// heading and tilt of before: the body keeps the headset's yaw and the camera its pitch.
void PlayerLook::TakeOverFromHeadset(const engine::Transform& body,
                                     const engine::Transform& camera) {
    m_CharacterTargetRot = body.localRotation();
    const glm::quat holder =
        camHolder ? camHolder->transform().localRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // The body's yaw is left out, so the view is relative to the body and its y is the sine of the
    // elevation: y = 0.5 gives a pitch of -30, looking up. The clamp keeps asin from returning NaN
    // when rounding takes y just past 1.
    const glm::vec3 view = holder * camera.localRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const float pitch = glm::degrees(std::asin(std::clamp(-view.y, -1.0f, 1.0f)));
    m_CameraTargetRot =
        ClampRotationAroundXAxis(glm::angleAxis(glm::radians(pitch), kRight), MinimumX, MaximumX);
}

void PlayerLook::LookFromAxes(engine::Transform& body, engine::Transform& camera) {
    // This has to precede the holder's reset below, because the takeover still reads the holder's
    // headset rotation.
    if (xrPreviousEnabled)
        TakeOverFromHeadset(body, camera);
    xrPreviousEnabled = false;
    const float yawInput = engine::Input::GetAxis("Mouse X");
    const float pitchInput = engine::Input::GetAxis("Mouse Y");
    if (camHolder)
        camHolder->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const float sensitivity = Sensitivity();
    // The axis value counts directly as an angle, with no frame time in it: 0.5 at speed 2 and
    // sensitivity 2 turns 2 degrees.
    m_CharacterTargetRot = m_CharacterTargetRot * Yaw(yawInput * xSpeed * sensitivity);
    m_CameraTargetRot = m_CameraTargetRot *
                        glm::angleAxis(glm::radians(-(pitchInput * ySpeed * sensitivity)), kRight);
    m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot, MinimumX, MaximumX);
    body.SetLocalRotation(glm::normalize(m_CharacterTargetRot));
    camera.SetLocalRotation(m_CameraTargetRot);
}

void PlayerLook::Face(engine::Transform& body, engine::Transform& camera, float yaw, float pitch) {
    m_CharacterTargetRot = Yaw(yaw);
    m_CameraTargetRot =
        ClampRotationAroundXAxis(glm::angleAxis(glm::radians(pitch), kRight), MinimumX, MaximumX);
    body.SetLocalRotation(m_CharacterTargetRot);
    camera.SetLocalRotation(m_CameraTargetRot);
}

void PlayerLook::FollowHeadset(engine::Transform& body, engine::Transform& camera) {
    // The targets are not updated on this path, which is why leaving the headset has to rebuild
    // them.
    const float yaw = camera.localEulerAngles().y;
    // The holder undoes the headset's yaw, so the camera's world yaw is the body's.
    if (camHolder)
        camHolder->transform().SetLocalRotation(Yaw(-yaw));
    body.SetLocalRotation(Yaw(yaw));
}

glm::quat PlayerLook::ClampRotationAroundXAxis(glm::quat q, float minimum, float maximum) {
    // For a turn by a about x, x / w is tan(a / 2), which gives the angle back. A pitch of 100 has
    // x / w = 1.19, is clamped to 80, and x becomes tan(40) = 0.84 before normalising. The
    // rotation must be short of a half turn, where w would be zero.
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1.0f;
    float pitch = 2.0f * glm::degrees(std::atan(q.x));
    pitch = std::clamp(pitch, minimum, maximum);
    q.x = std::tan(0.5f * glm::radians(pitch));
    return glm::normalize(q);
}
