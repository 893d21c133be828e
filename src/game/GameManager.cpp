#include "game/GameManager.h"

#include "blocks/BlockFire.h"
#include "creatures/RuAIController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/ModalScreen.h"
#include "game/GameAudioController.h"
#include "game/GameManagerCalls.h"
#include "game/RestoreFlow.h"
#include "game/RestorePicture.h"
#include "game/RestorePointKeeper.h"
#include "game/RuMessageBox.h"
#include "game/scenes/GameScenes.h"
#include "generation/DayNightCycle.h"
#include "generation/LoadChunks.h"
#include "persistence/Serialization.h"
#include "publisher/PublisherReceiver.h"
#include "world/World.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <glm/glm.hpp>

namespace calls = GameManagerCalls;

namespace {

// What a save left behind, for the log: the files that did not reach the disk, and the chunks
// unloaded with their edits because too many were waiting.
std::string UnsavedWork(const World* world) {
    std::vector<std::string> parts;
    for (const auto& file : Serialization::UnsavedFiles())
        parts.push_back(file.string());
    if (world && !world->LostChunks().empty()) {
        std::vector<std::string> lost;
        for (const WorldPos& origin : world->LostChunks())
            lost.push_back(fmt::format("({}, {}, {})", origin.x, origin.y, origin.z));
        parts.push_back(
            fmt::format("the edits of chunks unloaded unsaved: {}", fmt::join(lost, ", ")));
    }
    return parts.empty() ? std::string("nothing") : fmt::format("{}", fmt::join(parts, "; "));
}

} // namespace

void GameManager::Start() {
    engine::log::Info("game", "persistent data folder: {}", engine::Paths::DataFolder().string());
    const std::vector<std::string_view> parts = calls::CompiledInParts();
    engine::log::Info("game", "optional parts built in: {}",
                      parts.empty() ? std::string("none")
                                    : fmt::format("{}", fmt::join(parts, ", ")));
    engine::Screen::sleepTimeout = engine::SleepTimeout::NeverSleep;
    if (dayNightCycle)
        dayNightCycle->OnStart();
    if (checkForUpdate) {
        Serialization::UpdateSaveData();
        checkForUpdate = false;
    }
}

void GameManager::Update() {
    const float dt = engine::Time::deltaTime();
    currentDistance = maxDistanceToPony;
    if (loadChunks)
        loadChunks->OnUpdate(dt);
    calls::UpdatePlayer(playerController, dt);
    calls::UpdateCreatures(creatureManager, dt);
    timeSinceLastSave += dt;
    if (timeSinceLastSave >= timeTillSave) {
        timeSinceLastSave = 0.0f;
        Save();
    }
    UpdateTargetPanel();
    calls::UpdateEgg(eggController, dt);
    if (audioController)
        audioController->OnUpdate(dt);
    if (dayNightCycle)
        dayNightCycle->OnUpdate(dt);
}

// Steps 6 to 8 of the frame: the meters follow the target, and a target that did not offer
// itself again this frame is dropped, so the panel hides one frame after the player walks off.
void GameManager::UpdateTargetPanel() {
    const float dt = engine::Time::deltaTime();
    calls::SetMeterPony(aiHappiness, targetAIController);
    if (targetAIController)
        calls::SetChatTarget(ponyChat, targetAIController);
    else if (ponyPanel)
        ponyPanel->SetActive(false);
    if (RuAIController* partner = calls::ChatPartner(ponyChat, targetAIController))
        calls::SetMeterPony(chatAIHappiness, partner);
    calls::UpdateMeter(aiHappiness, dt);
    calls::UpdateMeter(chatAIHappiness, dt);
    // Exact comparison on purpose: only an offer that won this frame changes the value.
    if (currentDistance == maxDistanceToPony)
        targetAIController = nullptr;
}

void GameManager::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    calls::FixedUpdatePlayer(playerController, dt);
    calls::FixedUpdateCreatures(creatureManager, dt);
}

void GameManager::LateUpdate() {
    BlockFire::OnUpdate(engine::Time::deltaTime());
}

void GameManager::OnApplicationQuit() {
    if (!Save()) {
        engine::log::Error("game", "not saved on quit: {}", UnsavedWork(world));
        return;
    }
    if (const engine::Transform* player = calls::PlayerBody()) {
        const glm::vec3 at = player->position();
        engine::log::Info("game", "saved on quit: player at ({:.2f}, {:.2f}, {:.2f}), {} chunks",
                          at.x, at.y, at.z, world ? world->chunks.size() : 0);
    }
}

bool GameManager::Save() {
    calls::SavePlayer(playerController);
    const bool chunksSaved = !world || world->SaveAll();
    calls::SaveSettings(settingsController);
    calls::SaveCreatures(creatureManager);
    const bool prefsSaved = Serialization::SavePrefs();
    if (restorePoints)
        restorePoints->OnWorldSaved();
    // The creature manager's save reports only through the list of files that failed.
    const bool saved = chunksSaved && prefsSaved && Serialization::UnsavedFiles().empty();
    if (!saved)
        TellCannotSave();
    return saved;
}

void GameManager::TellCannotSave() {
    if (toldCannotSave)
        return;
    toldCannotSave = true;
    engine::log::Error("game", "the game cannot save ({}); the player is told", UnsavedWork(world));
    RuMessageBox::Show(std::string(cannotSaveTitle), std::string(cannotSaveText));
}

void GameManager::SetTargetPony(RuAIController* creature) {
    if (!creature || calls::PlayerRiding())
        return;
    const engine::Transform* player = calls::PlayerBody();
    if (!player)
        return;
    const float d = preferredTarget == creature
                        ? 0.0f
                        : glm::distance(creature->transform().position(), player->position());
    if (d >= currentDistance)
        return;
    if (ponyPanel)
        ponyPanel->SetActive(true);
    targetAIController = creature;
    if (ponyMount)
        ponyMount->SetActive(calls::CanMount(*creature));
    currentDistance = d;
}

void GameManager::PreferTarget(RuAIController* creature) {
    preferredTarget = creature;
}

void GameManager::StartDragonTutorial() {
    if (Serialization::GetDragonTutorialComplete())
        return;
    if (!calls::OffersDragon(popupVideo))
        return;
    engine::GameObject* object = calls::TutorialObject(tutorial);
    if (!object)
        return;
    if (dragonTutorialWaiting)
        return;
    object->SetActive(true);
    dragonTutorialWaiting = true;
    engine::log::Info("game",
                      "the dragon tutorial starts once the offer's video and screens are done");
    StartRoutine(RunDragonTutorial());
}

// The press that offered the dragon has just asked for a video: the sequence waits until no
// answer is pending and its screens (the reward screen, the egg screen, a box) are closed, for
// a few frames running, so that its hidden controls and theirs never fight.
engine::Routine GameManager::RunDragonTutorial() {
    int quietFrames = 0;
    while (quietFrames < dragonTutorialQuietFrames) {
        co_await engine::NextFrame{};
        const bool quiet =
            !PublisherReceiver::HasPendingCompletion() && !engine::ui::ModalScreen::AnyUp();
        quietFrames = quiet ? quietFrames + 1 : 0;
    }
    dragonTutorialWaiting = false;
    calls::StartSelectDragon(tutorial);
}

void GameManager::Home() {
    // Leaving the scene destroys the chunks without saving them; up to a minute of building
    // would be lost.
    if (Save() || !RuMessageBox::Instance()) {
        LeaveForMenu();
        return;
    }
    // What could not be saved goes with the scene: the player decides, and staying keeps it for
    // the next save.
    RuMessageBox::Show(std::string(cannotSaveTitle), std::string(leaveUnsavedText),
                       RuMsgBoxType::YES_NO, [](RuMsgBoxResponse answer) {
                           if (answer == RuMsgBoxResponse::YES)
                               LeaveForMenu();
                       });
}

void GameManager::LeaveForMenu() {
    engine::Engine::Current().scenes().LoadScene(menuBuildIndex);
}

void GameManager::Restore(const RestorePoint& point) {
    // The picture is taken before the leaving save, while the world is still drawn.
    engine::Image picture =
        RestorePicture::Capture(restorePoints ? restorePoints->camera : nullptr);
    // What could not be saved would be lost with no point to bring it back.
    if (!Save()) {
        engine::log::Error("restore", "no restore while the game cannot save");
        return;
    }
    RestoreFlow::Ask({point, world ? world->worldName : std::string("world2"), std::move(picture)});
    engine::Engine::Current().scenes().LoadScene(GameScenes::loadingName);
}
