/*
 * Each function here forwards one call to a part of the game after testing its pointer, or answers
 * a question about the player or a creature. For seven optional classes, __has_include looks for
 * the header and, when it is found, a macro switches on the function bodies that need it. Without
 * the macro a forwarding function does nothing, and one that returns a value gives false, null or
 * the target it was passed. The signatures use forward-declared types, so callers compile the same
 * either way.
 */
#include "game/GameManagerCalls.h"

#include "creatures/Creature.h"
#include "creatures/RuAIController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "player/PlayerController.h"
#include "player/RuFirstPersonController.h"

// Each later part joins as its class enters the build.
#if __has_include("player/SettingsController.h")
#include "player/SettingsController.h"
// Defined right after the include, so a body guarded by it sees the complete class; the forward
// declaration in GameManagerCalls.h is not enough to call a member.
#define HH_HAS_SETTINGS 1
#endif
#if __has_include("creatures/CreatureManager.h")
#include "creatures/CreatureManager.h"
#define HH_HAS_CREATURES 1
#endif
#if __has_include("creatures/AIHappiness.h")
#include "creatures/AIHappiness.h"
#define HH_HAS_METERS 1
#endif
#if __has_include("creatures/Chat.h")
#include "creatures/Chat.h"
#define HH_HAS_CHAT 1
#endif
#if __has_include("creatures/EggController.h")
#include "creatures/EggController.h"
#define HH_HAS_EGG 1
#endif
#if __has_include("inventory/PopupVideo.h")
#include "inventory/PopupVideo.h"
#define HH_HAS_OFFER 1
#endif
#if __has_include("game/Tutorial.h")
#include "game/Tutorial.h"
#define HH_HAS_TUTORIAL 1
#endif

namespace GameManagerCalls {

// Tests the same macros as the bodies below, so the list cannot disagree with what was built: with
// only the settings and chat headers found it holds "settings" and "chat". The player has no entry
// because its header is included unconditionally.
std::vector<std::string_view> CompiledInParts() {
    std::vector<std::string_view> parts;
#ifdef HH_HAS_SETTINGS
    parts.push_back("settings");
#endif
#ifdef HH_HAS_CREATURES
    parts.push_back("creatures");
#endif
#ifdef HH_HAS_METERS
    parts.push_back("meters");
#endif
#ifdef HH_HAS_CHAT
    parts.push_back("chat");
#endif
#ifdef HH_HAS_EGG
    parts.push_back("egg");
#endif
#ifdef HH_HAS_OFFER
    parts.push_back("offer");
#endif
#ifdef HH_HAS_TUTORIAL
    parts.push_back("tutorial");
#endif
    return parts;
}

void UpdatePlayer(PlayerController* player, float dt) {
    if (player)
        player->OnUpdate(dt);
}

void FixedUpdatePlayer(PlayerController* player, float dt) {
    if (player)
        player->OnFixedUpdate(dt);
}

void SavePlayer(PlayerController* player) {
    if (player)
        player->Save();
}

// Without the macro neither parameter is read, hence maybe_unused, here and on the other optional
// calls.
void UpdateCreatures([[maybe_unused]] CreatureManager* creatures, [[maybe_unused]] float dt) {
#ifdef HH_HAS_CREATURES
    if (creatures)
        creatures->OnUpdate(dt);
#endif
}

void FixedUpdateCreatures([[maybe_unused]] CreatureManager* creatures, [[maybe_unused]] float dt) {
#ifdef HH_HAS_CREATURES
    if (creatures)
        creatures->OnFixedUpdate(dt);
#endif
}

void SaveCreatures([[maybe_unused]] CreatureManager* creatures) {
#ifdef HH_HAS_CREATURES
    if (creatures)
        creatures->SaveCreatures();
#endif
}

void SetMeterPony([[maybe_unused]] AIHappiness* meter, [[maybe_unused]] RuAIController* target) {
#ifdef HH_HAS_METERS
    if (meter)
        meter->SetPony(target);
#endif
}

void UpdateMeter([[maybe_unused]] AIHappiness* meter, [[maybe_unused]] float dt) {
#ifdef HH_HAS_METERS
    if (meter)
        meter->OnUpdate(dt);
#endif
}

// Writes the field directly, so a null target clears the one set before.
void SetChatTarget([[maybe_unused]] Chat* chat, [[maybe_unused]] RuAIController* target) {
#ifdef HH_HAS_CHAT
    if (chat)
        chat->TargetPony = target;
#endif
}

RuAIController* ChatPartner([[maybe_unused]] Chat* chat, RuAIController* target) {
#ifdef HH_HAS_CHAT
    // An open chat's partner is returned as it is, with no fallback to target should it be null.
    if (chat && chat->IsOpen())
        return chat->Partner();
#endif
    return target;
}

void UpdateEgg([[maybe_unused]] EggController* egg, [[maybe_unused]] float dt) {
#ifdef HH_HAS_EGG
    if (egg)
        egg->OnUpdate(dt);
#endif
}

void SaveSettings([[maybe_unused]] SettingsController* settings) {
#ifdef HH_HAS_SETTINGS
    if (settings)
        settings->SaveSettings();
#endif
}

namespace {

// Searches depth first and tests an object before its children, so a tagged parent wins over a
// tagged descendant, and among siblings the earlier branch wins.
const engine::GameObject* FindTagged(const engine::GameObject& object, std::string_view tag) {
    if (object.CompareTag(tag))
        return &object;
    for (const auto& child : object.children())
        if (const engine::GameObject* found = FindTagged(*child, tag))
            return found;
    return nullptr;
}

} // namespace

const engine::Transform* PlayerBody() {
    if (RuFirstPersonController::Instance)
        return &RuFirstPersonController::Instance->transform();
    // Engine::Current() below needs a running engine, so without one the answer is null.
    if (!engine::Engine::HasCurrent())
        return nullptr;
    // Reached only when no first-person controller is registered. Only the active scene is
    // searched, and without a match the whole of it is walked on each call.
    for (const auto& root : engine::Engine::Current().scenes().activeScene().roots())
        if (const engine::GameObject* player = FindTagged(*root, "Player"))
            return &player->transform();
    return nullptr;
}

bool PlayerRiding() {
    return RuFirstPersonController::Instance && RuFirstPersonController::Instance->mounted;
}

// A controller whose creature field is empty counts as not mountable.
bool CanMount(const RuAIController& creature) {
    return creature.creature && creature.creature->CanMount();
}

bool OffersDragon([[maybe_unused]] const PopupVideo* offer) {
#ifdef HH_HAS_OFFER
    return offer && offer->showCreature;
#else
    return false;
#endif
}

engine::GameObject* TutorialObject([[maybe_unused]] Tutorial* tutorial) {
#ifdef HH_HAS_TUTORIAL
    if (tutorial)
        return &tutorial->gameObject();
#endif
    return nullptr;
}

// A request made during a running sequence is dropped, not queued, so a caller that still wants
// the dragon part must ask again.
void StartSelectDragon([[maybe_unused]] Tutorial* tutorial) {
#ifdef HH_HAS_TUTORIAL
    // Never over a sequence that is already running.
    if (tutorial && !tutorial->Running())
        tutorial->StartTutorial(Tutorial::TutorialStates::SelectDragon);
#endif
}

} // namespace GameManagerCalls
