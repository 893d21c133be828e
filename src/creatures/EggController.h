#pragma once

#include "creatures/Creature.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class GameObject;
namespace ui {
class Button;
class RectTransform;
class Text;
} // namespace ui
} // namespace engine
class CreatureManager;
class InventoryController;

// The egg screen: an egg on a pedestal waiting for a tap. The first tap cracks it and hatches
// one of the dragon kinds the player does not own yet, at random: the hatchling grows out of
// the egg with its name as the title, the kind is unlocked for good and a dragon of it is
// summoned beside the player in the world. Once the hatchling is full-grown a tap (or the
// continue button) goes back to the world, or the player asks for another egg. The game
// manager calls OnUpdate every frame; the component has no per-frame call of its own.
class EggController : public engine::Component {
public:
    static constexpr float fullScale = 4.0f;
    static constexpr glm::vec3 hatchlingPosition{0.0f, 0.5f, -1.42f};
    static constexpr glm::vec3 hatchlingEuler{0.0f, 222.0f, 0.0f};
    static constexpr double continueTextDelay = 2.0;
    static constexpr double darkPanelTime = 5.0;
    static constexpr int wholeState = 2;
    static constexpr int crackedState = 1;
    static constexpr int hatchClips = 3; // "DragoInt" -1 to -3
    static constexpr std::string_view tapToHatch = "点击孵化!";

    engine::GameObject* eggShadow = nullptr;
    engine::Animator* eggAnimator = nullptr; // integer parameter "State"
    CreatureManager* creatureManager = nullptr;
    engine::GameObject* eggHolder = nullptr; // the hatchling's parent
    engine::GameObject* creatureObject = nullptr;
    float timeToMaxScalePony = 1.5f; // scale units per second
    bool canSpawn = true;
    engine::ui::Text* title = nullptr;
    engine::GameObject* directionalLight = nullptr;
    engine::GameObject* worldSpaceCanvas = nullptr;
    engine::GameObject* screenSpaceCanvas = nullptr;
    engine::GameObject* playerControls = nullptr;
    engine::GameObject* eggCanvas = nullptr; // the screen; active = open
    // The staged egg with its pedestal, light and camera, away from the world; shown with the
    // screen.
    engine::GameObject* eggStage = nullptr;
    InventoryController* inventoryController = nullptr;
    std::vector<Creature::CreatureType> availableCreatureTypes; // still to hatch, ascending
    engine::GameObject* hatchPonyButton = nullptr;              // the menu's egg button
    engine::ui::RectTransform* ponyTitle = nullptr;
    engine::ui::Button* eggButton = nullptr;
    engine::GameObject* unlockMoreButton = nullptr;
    engine::GameObject* continueText = nullptr;
    engine::GameObject* darkPanel = nullptr;
    engine::GameObject* continueButton = nullptr;
    bool firstClick = true;
    bool fromHatchScreen = false;

    void Start() override;

    void StartHatching(bool fromHatchScreen);
    void OnButtonClick();
    void SpawnCreature();
    void SpawnCreature(Creature::CreatureType type);
    void OnUpdate(float dt);
    void WatchVideo();
    void Hide();
    void SetActive(bool whole);
    // Told the dragon a video offer showed; which kind hatches stays the egg's own choice.
    void Spawner(Creature::CreatureType type);
    void Reset();

    bool IsOpen() const;
    bool Grown() const { return grown_; }

private:
    void Hatch(Creature::CreatureType type);
    void ResetState();
    void ShowGrownControls();
    void CloseEggScreen();
    void HideEggButtonWhenNoneLeft();
    engine::Routine ShowContinueTextLater();
    engine::Routine WaitForVideo();

    // The grown actions ran for the hatchling on the screen.
    bool grown_ = false;
};
