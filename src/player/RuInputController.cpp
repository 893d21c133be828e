/*
 * Turns one frame's button state into digging, placing, ignition, dismounting and flight. OnUpdate
 * runs the steps in a fixed order, and the dig, place and fire steps share one ray helper, which
 * looks from mainCam and takes the player's state from the RuFirstPersonController instance. The
 * hold length in fireTime is carried from frame to frame. playerController has to be set before
 * the first press, because the steps call it unchecked.
 */
#include "player/RuInputController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/input/Input.h"
#include "player/BlockEditing.h"
#include "player/ForwardRay.h"
#include "player/InputFocus.h"
#include "player/PlayerController.h"
#include "player/RuFirstPersonController.h"

void RuInputController::OnUpdate(float dt) {
    // Clicks and presses meant for a screen over the world must not dig or place behind it.
    if (InputFocus::ScreenOverWorld()) {
        // A hold interrupted by a screen starts again from zero; the reset key is still read here,
        // as it touches no blocks.
        fireTime = 0.0f;
        ResetStep();
        return;
    }
    DigStep();
    PlaceStep();
    FireStep(dt);
    DismountStep();
    FlyStep();
    ResetStep();
}

void RuInputController::DigStep() {
    if (!engine::Input::GetButtonDown("Dig"))
        return;
    // The arm swings on every press, whether or not a block is hit.
    playerController->Dig();
    engine::RayHit hit;
    const auto* movement = RuFirstPersonController::Instance;
    const float reach = movement ? static_cast<float>(movement->BlockDigDistance()) : 8.0f;
    if (RaycastForwardWithoutSelf(reach, hit, false))
        BlockEditing::Dig(hit);
}

void RuInputController::PlaceStep() {
    if (!engine::Input::GetButtonDown("Place"))
        return;
    engine::RayHit hit;
    const auto* movement = RuFirstPersonController::Instance;
    const float reach = movement ? static_cast<float>(movement->BlockPlaceDistance()) : 8.0f;
    if (!RaycastForwardWithoutSelf(reach, hit, true))
        return;
    const PlayerCapsule body = movement && movement->controller
                                   ? PlayerCapsule::Of(*movement->controller)
                                   : PlayerCapsule{};
    BlockEditing::Place(hit, body, [this] { return playerController->GetEquippedBlock(); });
}

// Each new hold of the fire button waits the full half second before its first ignition.
void RuInputController::FireStep(float dt) {
    if (!fireButton || !fireButton->activeInHierarchy() || !engine::Input::GetButton("Fire")) {
        fireTime = 0.0f;
        return;
    }
    fireTime += dt;
    // With a dt of 0.2 the sum runs 0.2, 0.4, 0.6, so the third frame fires. The spare 0.1 is
    // dropped and a miss costs the same wait as a hit.
    if (fireTime < timeBeforeFireCheck)
        return;
    fireTime = 0.0f;
    engine::RayHit hit;
    if (RaycastForwardWithoutSelf(fireReach, hit, true))
        BlockEditing::Ignite(hit);
}

bool RuInputController::RaycastForwardWithoutSelf(float maxDistance, engine::RayHit& hit,
                                                  bool placing) const {
    if (!mainCam) {
        // The hit is cleared so that no caller reads values left from an earlier ray.
        hit = engine::RayHit{};
        return false;
    }
    const auto* movement = RuFirstPersonController::Instance;
    return ForwardRay::RaycastForwardWithoutSelf(
        *mainCam, movement ? &movement->transform() : nullptr, movement && movement->grounded(),
        maxDistance, raycastMask, hit, placing);
}

void RuInputController::DismountStep() {
    if (!engine::Input::GetButtonDown("Dismount"))
        return;
    playerController->Dismount();
    if (dismountButton)
        dismountButton->SetActive(false);
    // Hiding the fire button also ends a running hold: FireStep finds it inactive on the next
    // frame and zeroes the time.
    if (fireButton)
        fireButton->SetActive(false);
}

void RuInputController::FlyStep() {
    if (engine::Input::GetButtonDown("Fly"))
        playerController->ToggleFlying(true);
    // Release is tested after press, so a tap that falls within one frame ends with flight off.
    if (engine::Input::GetButtonUp("Fly"))
        playerController->ToggleFlying(false);
}

void RuInputController::ResetStep() {
    if (!debugKeys || !engine::Input::GetKeyDown(resetKey))
        return;
    engine::log::Warning("player", "debug key: every preference is erased");
    engine::Preferences::DeleteAll();
}
