#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class AIHappiness;
class Chat;
class CreatureManager;
class DayNightCycle;
class EggController;
class GameAudioController;
class LoadChunks;
class PlayerController;
class PopupVideo;
class RestorePointKeeper;
struct RestorePoint;
class RuAIController;
class SettingsController;
class Tutorial;
class World;

// Drives the world scene. Every frame it calls, in this order: chunk streaming, the player, the
// creature manager (during which creatures near the player offer themselves as the creature
// panel's target), the save timer, the two happiness meters, the egg screen, the game sounds
// and the day cycle; every physics step the player and then the creatures; late in the frame
// the fire clock. It saves everything every 60 seconds of play and when the application quits,
// and before it leaves for the menu. A field left empty by the scene is skipped.
class GameManager : public engine::Component {
public:
    static constexpr float timeTillSave = 60.0f;
    // Farthest creature that can become the target; exactly this far never does.
    static constexpr float maxDistanceToPony = 15.0f;
    static constexpr int menuBuildIndex = 1;

    PlayerController* playerController = nullptr;
    CreatureManager* creatureManager = nullptr;
    AIHappiness* aiHappiness = nullptr;
    AIHappiness* chatAIHappiness = nullptr;
    Chat* ponyChat = nullptr;
    EggController* eggController = nullptr;
    SettingsController* settingsController = nullptr;
    GameAudioController* audioController = nullptr;
    DayNightCycle* dayNightCycle = nullptr;
    World* world = nullptr;
    LoadChunks* loadChunks = nullptr;
    engine::GameObject* ponyPanel = nullptr;
    engine::GameObject* ponyMount = nullptr;
    Tutorial* tutorial = nullptr;
    PopupVideo* popupVideo = nullptr;
    // Told of every save, for the restore points made during play.
    RestorePointKeeper* restorePoints = nullptr;

    float timeSinceLastSave = 0.0f;
    RuAIController* targetAIController = nullptr;
    float currentDistance = maxDistanceToPony;
    bool checkForUpdate = true;

    // Offered by creatures during their update; the nearest one within 15 units wins, the first
    // to call among equals. Ignored while the player rides.
    void SetTargetPony(RuAIController* creature);
    RuAIController* GetTargetPony() const { return targetAIController; }
    PlayerController* GetPlayerController() const { return playerController; }
    // Starts the dragon part of the tutorial once, while the offer button offers a dragon.
    void StartDragonTutorial();
    // Saves, then returns to the menu.
    void Home();
    // Saves, then leaves for the "Loading" scene, which brings the point back and enters the
    // world again.
    void Restore(const RestorePoint& point);
    // Player position, chunks, settings, creatures, then the preference store's flush.
    void Save();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnApplicationQuit() override;

private:
    void UpdateTargetPanel();
    engine::Routine RunDragonTutorial();
};
