#pragma once

#include "creatures/Creature.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <chrono>
#include <string_view>

namespace engine {
class GameObject;
namespace ui {
class Text;
}
} // namespace engine
class EggController;
class GameManager;
class InventoryController;

// The offer button on the game screen: free blocks for a video, or, once a day, a new dragon.
// The day is counted from the dragon timer's start, stored as text in the preferences and read
// against the game's wall clock. Once everything is unlocked the button goes.
class PopupVideo : public engine::Component {
public:
    static constexpr double checkInterval = 5.0;
    static constexpr std::chrono::seconds dragonWait{86400};
    static constexpr std::string_view dragonText = "获得新的 \n龙!";
    static constexpr std::string_view blocksText = "获取免费 \n方块!";
    static constexpr std::string_view nextBlocksText = "获得新的 \n方块!";

    InventoryController* inventoryController = nullptr;
    engine::GameObject* button = nullptr; // its own object when empty
    engine::ui::Text* textBox = nullptr;
    EggController* eggController = nullptr;
    GameManager* gameManager = nullptr;
    bool showCreature = false; // the button offers a dragon
    Creature::CreatureType creatureType = Creature::CreatureType::SpyroDragon;

    void Start() override;

    // The button's press.
    void PlayVideo();
    // Stores the clock's present moment as the timer's start.
    void StartDragonTimer();
    void OfferDragon();
    void OfferBlocks();
    // A day has passed since the timer's start. A stored time that cannot be read, or that
    // lies ahead of the clock (the clock was set back), starts the timer afresh: not yet.
    bool DayPassed();

private:
    engine::Routine CheckEveryFewSeconds();
    bool AllDragonsUnlocked() const;
    bool AllBlocksUnlocked() const;
    void SetText(std::string_view text);
};
