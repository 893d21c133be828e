#include "player/RuXRManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/ModalScreen.h"
#include "game/RuMessageBox.h"

void RuXRManager::Update() {
    if (engine::XRSettings::enabled) {
        if (vrMessage && !vrMessage->activeSelf())
            vrMessage->SetActive(true);
        if (engine::ui::ModalScreen::TakeWorldBackPress())
            DisableVR();
    } else if (vrMessage && vrMessage->activeSelf()) {
        vrMessage->SetActive(false);
    }
}

// The mode is process-wide: without these, a world entered again after Home would start in
// stereo with no countdown, and the player would walk off on its own.
void RuXRManager::Start() {
    if (engine::XRSettings::enabled)
        DisableVR();
}

// The scene's camera goes with the scene; only the mode needs switching off.
void RuXRManager::OnDestroy() {
    if (!engine::XRSettings::enabled)
        return;
    engine::XRSettings::enabled = false;
    engine::log::Info("vr", "headset mode off: the world scene ended");
}

void RuXRManager::EnableVR() {
    if (RuMessageBox::IsShowingDialog())
        return;
    RuMessageBox::Show(
        messageTitle, messageText, RuMsgBoxType::COUNTDOWN,
        [self = engine::Weak<RuXRManager>(this)](RuMsgBoxResponse answer) {
            if (self)
                self->OnCountdownAnswered(answer);
        },
        countdownSeconds);
}

void RuXRManager::OnCountdownAnswered(RuMsgBoxResponse answer) {
    if (answer == RuMsgBoxResponse::OK)
        StartRoutine(SwitchOn());
}

engine::Routine RuXRManager::SwitchOn() {
    engine::XRSettings::loadedDeviceName = deviceName;
    co_await engine::NextFrame{};
    engine::Camera* camera = engine::Camera::main();
    if (camera) {
        camera->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        camera->fieldOfView = vrFieldOfView;
    }
    engine::XRSettings::enabled = true;
    engine::log::Info("vr", "headset mode on ({})", deviceName);
}

void RuXRManager::DisableVR() {
    engine::XRSettings::enabled = false;
    if (engine::Camera* camera = engine::Camera::main())
        camera->fieldOfView = normalFieldOfView;
    engine::log::Info("vr", "headset mode off");
}
