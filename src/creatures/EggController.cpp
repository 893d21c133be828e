/*
 * Runs the egg from the first tap to the return to the world. A tap cracks the shell and draws one
 * of the kinds still locked, the hatchling is put on the stage and grows with each update, and
 * full size brings up either the further-egg offer or the continue button. Three flags carry the
 * state: firstClick tells the hatching tap from the closing one, canSpawn is cleared by a
 * hatching, and grown_ ends the growth and lets a tap close the screen. A reset precedes each
 * closing, so the next opening finds a whole egg.
 */
#include "creatures/EggController.h"

#include "creatures/CreatureManager.h"
#include "creatures/CreatureTemplates.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameAudioController.h"
#include "game/parent/ParentSettings.h"
#include "inventory/InventoryController.h"
#include "persistence/Serialization.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view kLog = "egg";
// Used for the log alone, indexed by clip - 1. The size comes from hatchClips, so raising that
// without adding a name here leaves a null entry.
constexpr std::array<const char*, EggController::hatchClips> kClipNames = {"HatchLook", "HatchRoar",
                                                                           "HatchHop"};

void Show(engine::GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

// Falls back to the type's own name when there is no template record or the record has no name
// set.
std::string DisplayName(Creature::CreatureType type) {
    const Creature* record = CreatureTemplates::TemplateRecord(type);
    if (record && record->CreatureName)
        return *record->CreatureName;
    return std::string(CreatureTypeName(type));
}

} // namespace

// Rebuilds the list from the saved unlocks, so kinds hatched in earlier sessions can't be drawn
// again. Walking the indices upwards keeps it ascending.
void EggController::Start() {
    availableCreatureTypes.clear();
    for (int index = 0; index < Creature::kindCount; ++index) {
        const auto type = static_cast<Creature::CreatureType>(index);
        if (!Serialization::GetCreatureUnlocked(type))
            availableCreatureTypes.push_back(type);
    }
    engine::log::Info(kLog, "{} dragon kinds left to hatch", availableCreatureTypes.size());
    HideEggButtonWhenNoneLeft();
}

void EggController::HideEggButtonWhenNoneLeft() {
    if (!availableCreatureTypes.empty())
        return;
    Show(hatchPonyButton, false);
    if (ponyTitle)
        ponyTitle->anchoredPosition.x = 0.0f;
}

bool EggController::IsOpen() const {
    return eggCanvas && eggCanvas->activeSelf();
}

// Leaves the egg's own state alone and relies on the last reset for a whole egg. The flag is kept
// until the hatchling is grown, where it decides which controls appear.
void EggController::StartHatching(bool fromEggScreen) {
    Show(eggCanvas, true);
    Show(eggStage, true);
    Show(darkPanel, false);
    fromHatchScreen = fromEggScreen;
    engine::log::Info(kLog, "egg screen opened{}",
                      fromEggScreen ? " (a further egg, asked for from the egg screen)" : "");
}

void EggController::OnButtonClick() {
    // The flag is cleared before spawning because an empty list makes SpawnCreature reset the
    // screen, which sets it again for the next opening.
    if (firstClick) {
        firstClick = false;
        SetActive(false);
        SpawnCreature();
        return;
    }
    // A hatchling that never came counts as grown, or no tap could close the screen.
    if (!grown_ && creatureObject)
        return;
    Reset();
    CloseEggScreen();
}

void EggController::SpawnCreature() {
    if (canSpawn && !availableCreatureTypes.empty()) {
        // The result is used directly as an index, so the upper bound must be exclusive: with 3
        // kinds left it gives 0, 1 or 2.
        const int index = engine::Random::Range(0, static_cast<int>(availableCreatureTypes.size()));
        const Creature::CreatureType type = availableCreatureTypes[static_cast<std::size_t>(index)];
        // Taken out before hatching, so the check for an empty list below already counts this kind
        // as gone.
        availableCreatureTypes.erase(availableCreatureTypes.begin() + index);
        Hatch(type);
        HideEggButtonWhenNoneLeft();
    } else if (availableCreatureTypes.empty()) {
        engine::log::Info(kLog, "no dragon left in the egg: the screen closes");
        Reset();
        CloseEggScreen();
    }
}

void EggController::SpawnCreature(Creature::CreatureType type) {
    if (!canSpawn)
        return;
    // Does nothing if the kind was hatched before and is no longer in the list.
    std::erase(availableCreatureTypes, type);
    Hatch(type);
}

// Shared by the random and the chosen hatching. The unlock is saved here and not when growth ends,
// so leaving the screen early does not lose the kind.
void EggController::Hatch(Creature::CreatureType type) {
    GameAudioController::PlayHatchEgg();
    const Dragon record(type);
    // Made on the egg's stage, away from the world, and never registered: it only shows.
    const glm::vec3 stage = eggHolder ? eggHolder->transform().position() : glm::vec3(0.0f);
    creatureObject = creatureManager ? creatureManager->CreateCreature(stage, record) : nullptr;
    int clip = 0;
    if (creatureObject) {
        // Parented first, since the position and angles that follow are local to the holder.
        creatureObject->transform().SetParent(eggHolder ? &eggHolder->transform() : nullptr, false);
        creatureObject->transform().SetLocalPosition(hatchlingPosition);
        creatureObject->transform().SetLocalEulerAngles(hatchlingEuler);
        // Gives 1 to 3; the animator gets the negative. A draw of 2 sets "DragoInt" to -2 and logs
        // "HatchRoar". Zero stays for a hatchling that could not be made.
        clip = engine::Random::Range(1, hatchClips + 1);
        if (auto* animator = creatureObject->GetComponent<engine::Animator>())
            animator->SetInteger("DragoInt", -clip);
    } else {
        engine::log::Warning(kLog, "the hatchling of {} could not be made; it counts as grown",
                             CreatureTypeName(type));
    }
    // From here OnUpdate acts, until grown_ is set.
    canSpawn = false;
    const std::string name = DisplayName(type);
    if (title)
        title->text = name + "!";
    engine::log::Info(kLog, "hatched {} (\"{}\"), clip {}", CreatureTypeName(type), name,
                      clip > 0 ? kClipNames[static_cast<std::size_t>(clip - 1)] : "none");
    Serialization::SetCreatureUnlocked(type, true);
    if (inventoryController)
        inventoryController->SetCreatureButton(type, true);
}

void EggController::OnUpdate(float dt) {
    if (grown_ || canSpawn)
        return;
    if (creatureObject) {
        engine::Transform& shape = creatureObject->transform();
        const float next = shape.localScale().x + dt * timeToMaxScalePony;
        // Grows by 1.5 units a second: from scale 1 to 4 takes about 2 seconds. A step that would
        // reach or pass 4 falls through and is replaced by exactly 4, so a long frame can't
        // overshoot.
        if (shape.localScale().x < fullScale && next < fullScale) {
            shape.SetLocalScale(shape.localScale() + glm::vec3(dt * timeToMaxScalePony));
            return;
        }
        shape.SetLocalScale(glm::vec3(fullScale));
    }
    // Once, when full size is reached (or at once for a hatchling that never came).
    ShowGrownControls();
}

void EggController::ShowGrownControls() {
    grown_ = true;
    engine::log::Info(kLog, "the hatchling is full-grown: {}",
                      fromHatchScreen ? "the continue button" : "the one-more offer");
    // An egg that already came from the offer does not lead to another one, and with videos hidden
    // there is nothing to offer.
    if (fromHatchScreen || ParentSettings::VideosHidden()) {
        Show(continueButton, true);
        return;
    }
    Show(unlockMoreButton, true);
    // The offer stands alone for 2 seconds before the text tells that a tap goes on; the tap
    // itself works from the moment grown_ is set.
    StartRoutine(ShowContinueTextLater());
}

engine::Routine EggController::ShowContinueTextLater() {
    co_await engine::WaitForSeconds{continueTextDelay};
    Show(continueText, true);
}

void EggController::Reset() {
    // Ends a pending continue text or video wait, so that neither acts on the next egg.
    StopAllRoutines();
    ResetState();
}

void EggController::ResetState() {
    SetActive(true);
    firstClick = true;
    canSpawn = true;
    grown_ = false;
    // Only the dragon on the stage goes; its unlock has already been saved.
    if (creatureObject)
        engine::Destroy(creatureObject);
    creatureObject = nullptr;
    if (title)
        title->text = std::string(tapToHatch);
    Show(unlockMoreButton, false);
    Show(continueText, false);
    Show(continueButton, false);
}

void EggController::CloseEggScreen() {
    Show(directionalLight, true);
    Show(worldSpaceCanvas, true);
    Show(screenSpaceCanvas, true);
    Show(playerControls, true);
    for (engine::GameObject* object : alsoHidden)
        Show(object, true);
    Show(unlockMoreButton, false);
    // Asked before the canvas is hidden, so closing a screen that is already closed logs nothing.
    if (IsOpen())
        engine::log::Info(kLog, "egg screen closed");
    Show(eggCanvas, false);
    Show(eggStage, false);
}

void EggController::Hide() {
    Reset();
    CloseEggScreen();
}

void EggController::WatchVideo() {
    engine::log::Info(kLog, "another egg asked for from the egg screen");
    if (inventoryController)
        inventoryController->PlayHatchScreenVideo();
    // Must come before the new routine starts, as it stops all routines and would end the wait at
    // once.
    Reset();
    StartRoutine(WaitForVideo());
}

// The answer stops this routine and opens the screen again; without one the screen closes.
engine::Routine EggController::WaitForVideo() {
    Show(darkPanel, true);
    co_await engine::WaitForSeconds{darkPanelTime};
    Show(darkPanel, false);
    // Reset without stopping this very routine: it ends here anyway.
    ResetState();
    CloseEggScreen();
}

// Switches between the whole and the cracked egg, not the component. The shadow goes with the
// whole egg only.
void EggController::SetActive(bool whole) {
    if (eggAnimator)
        eggAnimator->SetInteger("State", whole ? wholeState : crackedState);
    Show(eggShadow, whole);
}

void EggController::Spawner(Creature::CreatureType /*type*/) {}
