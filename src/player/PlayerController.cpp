/*
 * Runs the player's frame and keeps flight, riding and the held block consistent with one another.
 * Flight has two parts, the movement's fly flag and the toggle shown to the player. Earned time
 * starts in VideoWatched, is counted down by UpdateFlyTimer and ends by releasing the toggle. A
 * mount takes over the fly flag until Dismount, which gives it back if earned time is left.
 */
#include "player/PlayerController.h"

#include "creatures/RuAIController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/TouchButton.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/GameConstants.h"
#include "game/RuMessageBox.h"
#include "game/parent/ParentSettings.h"
#include "persistence/Serialization.h"
#include "player/ArmSwing.h"
#include "player/RuFirstPersonController.h"
#include "player/RuInputController.h"
#include "world/BlockAir.h"
#include "world/BlockObj.h"

#include <fmt/format.h>

#include <cmath>

// The input handler, the movement component and the world must be assigned before this runs, as
// they are used without a check.
void PlayerController::Start() {
    inputController->mainCam = mainCamera;
    inputController->playerController = this;
    ruPony = nullptr;
    PlayerCont = this;
    digHash = ArmSwing::StringToHash("Dig");
    firstPersonController->world = world;
    // A world never saved starts at (0, 100, 10) and waits there for its ground.
    firstPersonController->transform().SetPosition(Serialization::GetPlayerPos(*world));
}

void PlayerController::OnDestroy() {
    // Cleared only if it still points here, so destroying an older controller does not wipe out a
    // newer one.
    if (PlayerCont == this)
        PlayerCont = nullptr;
}

void PlayerController::OnUpdate(float dt) {
    // The button handler goes first, so a flight switched on or off there already counts in this
    // frame's movement.
    inputController->OnUpdate(dt);
    firstPersonController->OnUpdate(dt);
    UpdateFlyTimer(dt);
}

void PlayerController::OnFixedUpdate(float dt) {
    firstPersonController->OnFixedUpdate(dt);
}

std::string PlayerController::FlyTimeText(float secondsRemaining) {
    // Written as a negated comparison so that a NaN also gives the empty text.
    if (!(secondsRemaining > 0.0f))
        return "";
    // Rounded up: the readout never shows 0:00 while flight time is left, and shows 10:00 for the
    // first second of ten minutes.
    const int whole = static_cast<int>(std::ceil(secondsRemaining));
    // 599.2 seconds round up to 600 and read 10:00; 61 seconds read 1:01, and 0.3 read 0:01.
    return fmt::format("{0}:{1:02}", whole / 60, whole % 60);
}

void PlayerController::UpdateFlyTimer(float dt) {
    // Set before the early return, so the frame after the time runs out still replaces the last
    // readout with an empty one.
    if (flyTimeRemainingText)
        flyTimeRemainingText->text = FlyTimeText(flyTimeRemaining);
    if (!(flyTimeRemaining > 0.0f))
        return;
    flyTimeRemaining -= dt;
    // The toggle's release reaches ToggleFlying(false) through the button handler.
    if (flyTimeRemaining <= 0.0f && firstPersonController->fly)
        SetFlyToggle(false);
}

void PlayerController::ToggleFlying(bool on) {
    // While riding, the creature decides about flight. Ignoring the toggle here keeps its release,
    // by MountUp or by the timer running out, from ending a flying creature's flight.
    if (firstPersonController->mounted)
        return;
    if (on && flyTimeRemaining <= 0.0f) {
        if (ParentSettings::VideosHidden()) {
            engine::log::Info("player", "no flight time, and the fly offer is hidden");
            SetFlyToggle(false);
            return;
        }
        // The fly flag stays untouched until the offer is answered. The weak reference lets the
        // answer arrive after this component is gone, in which case it is dropped.
        RuMessageBox::Show(std::string(flyOfferTitle), std::string(flyOfferText),
                           RuMsgBoxType::ADVERT,
                           [self = engine::Weak<PlayerController>(this)](RuMsgBoxResponse answer) {
                               if (self)
                                   self->OnFlyOfferAnswered(answer);
                           });
        return;
    }
    firstPersonController->fly = on;
}

void PlayerController::OnFlyOfferAnswered(RuMsgBoxResponse answer) {
    if (answer == RuMsgBoxResponse::NO)
        SetFlyToggle(false);
    else if (answer == RuMsgBoxResponse::ADVERT)
        VideoWatched(GameConstants::FlyVideoId);
}

void PlayerController::VideoWatched(std::string_view reward) {
    if (reward != GameConstants::FlyVideoId)
        return;
    // The time is set, not added, so a second reward during a flight restarts the count.
    flyTimeRemaining = static_cast<float>(GameConstants::FlyTime);
    StartRoutine(EnableFlyNextFrame());
}

// Sets the toggle and the flag together once the frame has ended, so flight does not depend on the
// toggle coming back through the button handler.
engine::Routine PlayerController::EnableFlyNextFrame() {
    co_await engine::EndOfFrame{};
    SetFlyToggle(true);
    firstPersonController->fly = true;
}

void PlayerController::MountUp(RuAIController* creature) {
    // One creature at a time: a second mount is ignored until Dismount has cleared ruPony.
    if (ruPony || !creature)
        return;
    SetFlyToggle(false);
    ShowFlyButton(false);
    firstPersonController->mounted = true;
    creature->MountUp(mainCamera->transform());
    // Riding a flying creature is flight without the timer; riding a walking one is not flight,
    // even while earned time runs (it keeps counting, and what is left returns at dismount).
    firstPersonController->fly = creature->Flying;
    if (creature->Flying && audio)
        audio->Play();
    ruPony = creature;
}

void PlayerController::Dismount() {
    if (!ruPony)
        return;
    // Fire is released first, through the button if there is one and otherwise through the named
    // input, so it does not stay on after the ride.
    if (fireButton)
        fireButton->SetToggled(false);
    else
        engine::Input::SetButton("Fire", false);
    ShowFlyButton(true);
    if (audio)
        audio->Pause();
    ruPony->Dismount();
    ruPony = nullptr;
    firstPersonController->mounted = false;
    // Off first, as the creature's flight ends with the ride. With 42 seconds left, the lines
    // below turn the toggle and the flight on again; with none left both stay off.
    firstPersonController->fly = false;
    if (flyTimeRemaining > 0.0f) {
        SetFlyToggle(true);
        firstPersonController->fly = true;
    }
}

void PlayerController::Dig() {
    if (anim)
        anim->SetTrigger(digHash);
}

void PlayerController::SetEquippedBlock(const BlockObj* entry) {
    currentBlockObj = entry;
    if (!entry) {
        EquippedBlockType = BlockType::None;
        return;
    }
    EquippedBlockType = entry->type;
    // The old model is destroyed before the new one is made, so an entry without a model leaves
    // the hand empty.
    if (blockObj)
        engine::Destroy(blockObj);
    blockObj = entry->model ? entry->model(nullptr) : nullptr;
    if (!blockObj)
        return;
    engine::Transform& held = blockObj->transform();
    held.SetParent(blockHolder, false);
    // Drawn as the hand is drawn.
    if (blockHolder)
        blockObj->SetLayerRecursively(blockHolder->gameObject().layer());
    // The pose is relative to the holder, so it is set after the parenting.
    held.SetLocalPosition({0.0f, 0.0f, 0.0f});
    held.SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
}

BlockRef PlayerController::GetEquippedBlock() const {
    if (currentBlockObj)
        return currentBlockObj->GetEquippedBlock();
    return MakeRef<BlockAir>();
}

void PlayerController::Save() {
    // The movement component's position is what gets saved, the same transform that Start
    // restores.
    const glm::vec3 at = firstPersonController->transform().position();
    Serialization::SavePlayerPos(*world, at.x, at.y, at.z);
}

void PlayerController::SetFlyToggle(bool on) {
    if (flyButton)
        flyButton->SetToggled(on);
    else
        engine::Input::SetButton("Fly", on);
}

void PlayerController::ShowFlyButton(bool shown) {
    if (flyButton)
        flyButton->gameObject().SetActive(shown);
}
