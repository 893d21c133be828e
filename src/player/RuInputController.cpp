#include "player/RuInputController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/input/Input.h"
#include "player/PlayerController.h"

void RuInputController::OnUpdate(float /*dt*/) {
    DigStep();
    // The place and fire steps join here with block editing, in this order.
    DismountStep();
    FlyStep();
    ResetStep();
}

void RuInputController::DigStep() {
    if (!engine::Input::GetButtonDown("Dig"))
        return;
    // The arm swings on every press, whether or not a block is hit.
    playerController->Dig();
}

void RuInputController::DismountStep() {
    if (!engine::Input::GetButtonDown("Dismount"))
        return;
    playerController->Dismount();
    if (dismountButton)
        dismountButton->SetActive(false);
    if (fireButton)
        fireButton->SetActive(false);
}

void RuInputController::FlyStep() {
    if (engine::Input::GetButtonDown("Fly"))
        playerController->ToggleFlying(true);
    if (engine::Input::GetButtonUp("Fly"))
        playerController->ToggleFlying(false);
}

void RuInputController::ResetStep() {
    if (!debugKeys || !engine::Input::GetKeyDown(resetKey))
        return;
    engine::log::Warning("player", "debug key: every preference is erased");
    engine::Preferences::DeleteAll();
}
