#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/vec3.hpp>
#include <string_view>

namespace engine {
class Camera;
class GameObject;
class TouchButton;
class TouchLayer;
class TouchLookPad;
namespace ui {
class Toggle;
}
} // namespace engine
class CreatureManager;
class InventoryController;
class PonyMenu;
class RuAIController;
class RuFirstPersonController;
class RuInputController;

// The guided first steps. The controls sequence runs when the world scene starts until it has
// once been completed: walk, look, jump, open the menu, pick a block, put it into the first
// quick-bar slot, place it and dig it. The dragon sequence runs once, when the game manager
// starts it: choose the flying starter, give it love, watch it become happy and ride it. Each
// state lights up one control while the rest of the screen is dimmed, waits for the player to
// use it, hides the control's hints (objects tagged "Tutorial Graphics") and moves on.
//
// Every state ends on the named inputs of every device as well as on its touch control: the
// keyboard, the mouse and the game controller reach the same steps as a finger does.
class Tutorial : public engine::Component {
public:
    enum class TutorialStates {
        Start = 0,
        None = 1,
        Complete = 2,
        Movement = 3,
        Camera = 4,
        Jump = 5,
        Menu = 6,
        SelectMenuBlock = 7,
        SelectInventoryBlock = 8,
        PlaceBlock = 9,
        RemoveBlock = 10,
        SelectDragon = 11,
        Happiness = 12,
        HappinessBar = 13,
        Ride = 14,
    };

    static constexpr std::string_view graphicsTag = "Tutorial Graphics";
    static constexpr float completeSeconds = 3.0f;
    static constexpr float happinessBarSeconds = 2.0f;
    static constexpr float happinessBarRate = 0.5f; // of the bar per second
    static constexpr float lookThreshold = 4.0f;    // look axis units moved in one gesture
    static constexpr float stickThreshold = 0.5f;
    static constexpr float placePitch = 45.0f; // degrees down, at the ground ahead
    static constexpr float placeYaw = -90.0f;
    static constexpr float happinessYaw = 0.0f; // facing +z, where a summoned dragon comes
    // Where the tutorial stands the player; the ground height is found at run time.
    static constexpr float placeX = 0.0f, placeZ = 9.0f, placeFallbackY = 11.455f;
    static constexpr float happinessX = 0.0f, happinessZ = 9.0f, happinessFallbackY = 15.0f;
    // In front of the player, close enough to be the creature panel's target and in view.
    static constexpr float dragonAhead = 4.0f;

    // Set in the scene.
    engine::GameObject* playerControls = nullptr;
    engine::GameObject* screenSpaceCanvas = nullptr;
    engine::GameObject* worldSpaceCanvas = nullptr;
    engine::GameObject* tutorialPlayerControls = nullptr; // carries the tutorial's touch layer
    engine::GameObject* tutorialCanvas = nullptr;
    engine::GameObject* touchControlsPanel = nullptr;
    engine::GameObject* controlsDarkPanel = nullptr;
    engine::GameObject* inventoryDarkPanel = nullptr;
    engine::GameObject* dPad = nullptr;
    engine::GameObject* cameraPad = nullptr;
    engine::GameObject* jumpButton = nullptr;
    engine::GameObject* quickBar = nullptr;
    engine::ui::Toggle* quickBarButtonOne = nullptr;
    engine::GameObject* inventory = nullptr; // carries the InventoryController
    engine::GameObject* menuSelect = nullptr;
    engine::GameObject* menuBlockSelect = nullptr;
    engine::GameObject* inventoryBlockSelect = nullptr;
    engine::GameObject* placeButton = nullptr;
    engine::GameObject* digButton = nullptr;
    engine::GameObject* completedTutorial = nullptr;
    engine::GameObject* dragonSelection = nullptr;
    engine::ui::Toggle* dragonToggle = nullptr;
    engine::GameObject* loveButton = nullptr;
    engine::GameObject* rideButton = nullptr;
    engine::GameObject* happiness = nullptr;
    CreatureManager* creatureManager = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* blockHolder = nullptr;
    // The creature panel's handlers: the ride button mounts through them.
    PonyMenu* ponyMenu = nullptr;

    // Runtime state.
    TutorialStates tutorialState = TutorialStates::None;
    float timer = 0.0f;
    bool changeState = false;
    float cameraStartAxisX = 0.0f;
    float cameraStartAxisY = 0.0f;
    bool cameraTouch = false;
    glm::vec3 playerTransform{0.0f};
    engine::Camera* mainCamera = nullptr;
    RuInputController* inputController = nullptr;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Hides the normal controls and canvases, shows the tutorial's, and enters `s`.
    void StartTutorial(TutorialStates s);
    void EnterState(TutorialStates s);
    void AdvanceState(TutorialStates s);
    // Deactivates every object under `o`, `o` included, tagged "Tutorial Graphics".
    static void HideTutorialGraphics(engine::GameObject* o);

    // The state that follows `s` in its sequence; Start and None have none (None).
    static TutorialStates Successor(TutorialStates s);
    static std::string_view StateName(TutorialStates s);
    bool Running() const;

    // The press actions of the highlighted buttons (also reached from the keyboard).
    void MenuPressed();
    void MenuBlockPressed();
    void DragonPressed();
    void LovePressed();
    void RidePressed();

    // How far the look axes have moved since the state began (every device), for the look
    // gesture: the axes themselves are per-frame deltas.
    float lookMovedX() const { return lookMovedX_; }
    float lookMovedY() const { return lookMovedY_; }
    // The dragon the Happiness step placed, while it lives.
    RuAIController* tutorialDragon() const { return tutorialDragon_.get(); }

private:
    void CheckState(float dt);
    void CheckLook();
    void CheckMovement();
    void CheckJump();
    void CheckPlace();
    void CheckDig();
    void CheckComplete(float dt);
    void CheckHappinessBar(float dt);
    void CheckPressEnded();
    void EndPlaceBlock();
    void EndRemoveBlock();
    void EndRide();

    void EnterNone();
    void EnterComplete();
    void EnterMovement();
    void EnterCamera();
    void EnterJump();
    void EnterMenu();
    void EnterSelectMenuBlock();
    void EnterSelectInventoryBlock();
    void EnterPlaceBlock();
    void EnterRemoveBlock();
    void EnterSelectDragon();
    void EnterHappiness();
    void EnterHappinessBar();
    void EnterRide();

    void ShowWorldCanvas(bool shown);
    void SetPlayerControls(bool enabled);
    void SavePlayer();
    void RestorePlayer();
    // Stands the player on the ground at (x, z), turned to `yaw` and looking `pitch` down.
    void StandPlayer(float x, float z, float fallbackY, float yaw, float pitch);
    void PlaceTutorialDragon();
    void RemoveAxisConfiguration(std::string_view name);
    bool TouchPressed(engine::GameObject* button) const;
    bool PressedNow(engine::GameObject* button, std::string_view input) const;
    bool RayHits(bool placing) const;
    InventoryController* Inventory() const;
    RuFirstPersonController* Movement() const;
    void OpenMenuOn(bool creatureTab);

    float lookMovedX_ = 0.0f;
    float lookMovedY_ = 0.0f;
    bool quickBarOneWasOn_ = false;
    bool removePlaceNextFrame_ = false;
    bool worldCanvasHidden_ = false;
    engine::Weak<RuAIController> tutorialDragon_;
};
