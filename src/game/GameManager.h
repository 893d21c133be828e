#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string_view>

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
    // Frames with no video pending and no screen up before the dragon tutorial starts.
    static constexpr int dragonTutorialQuietFrames = 10;
    // Shown once when a save does not reach the disk: the child's work is still in the game,
    // and a grown-up can make room.
    static constexpr std::string_view cannotSaveTitle = "无法保存";
    static constexpr std::string_view cannotSaveText =
        "现在无法保存游戏。你建造的东西还在，游戏会再试着保存。请让大人检查设备的存储空间。";
    static constexpr std::string_view leaveUnsavedText =
        "还有作品没能保存。现在离开，这些作品会丢失。要离开吗？";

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
    bool toldCannotSave = false;
    bool dragonTutorialWaiting = false;
    engine::Weak<RuAIController> preferredTarget;

    // Offered by creatures during their update; the nearest one within 15 units wins, the first
    // to call among equals. Ignored while the player rides.
    void SetTargetPony(RuAIController* creature);
    RuAIController* GetTargetPony() const { return targetAIController; }
    // A creature that wins whenever it offers itself, however near another stands: the one the
    // tutorial tells the child to love and ride. Null gives the choice back to distance.
    void PreferTarget(RuAIController* creature);
    PlayerController* GetPlayerController() const { return playerController; }
    // Starts the dragon part of the tutorial once, while the offer button offers a dragon, as
    // soon as the video the press asked for and its screens are done.
    void StartDragonTutorial();
    // Saves, then returns to the menu; when the save failed, only if the player agrees to lose
    // what could not be saved.
    void Home();
    // Saves, then leaves for the "Loading" scene, which brings the point back and enters the
    // world again. Refused while the game cannot save.
    void Restore(const RestorePoint& point);
    // Player position, chunks, settings, creatures, then the preference store's flush. False
    // when anything did not reach the disk; the player is then told, once, that the game cannot
    // save.
    bool Save();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnApplicationQuit() override;

private:
    void UpdateTargetPanel();
    void TellCannotSave();
    static void LeaveForMenu();
    engine::Routine RunDragonTutorial();
};
