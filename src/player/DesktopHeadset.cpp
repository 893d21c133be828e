#include "player/DesktopHeadset.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "player/RuFirstPersonController.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

// A phone's sensors report the head wherever it points; on the desktop "ahead" is where the
// player was facing, so putting the headset on turns nobody round.
void DesktopHeadset::StartAhead() {
    pitch = 0.0f;
    const RuFirstPersonController* player = RuFirstPersonController::Instance;
    yaw = player ? player->transform().eulerAngles().y : 0.0f;
}

void DesktopHeadset::Update() {
    const bool on = engine::XRSettings::enabled;
    if (on && !wasOn_)
        StartAhead();
    wasOn_ = on;
    engine::Camera* view = camera ? camera : engine::Camera::main();
    if (!on || !view)
        return;
    yaw += engine::Input::GetAxis("Mouse X") * degreesPerUnit;
    pitch = std::clamp(pitch - engine::Input::GetAxis("Mouse Y") * degreesPerUnit, -maximumPitch,
                       maximumPitch);
    const glm::quat turn = glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)) *
                           glm::angleAxis(glm::radians(pitch), glm::vec3(1.0f, 0.0f, 0.0f));
    view->transform().SetLocalRotation(turn);
}
