#pragma once

#include "creatures/Creature.h"

#include <array>
#include <string>

namespace engine {
class GameObject;
class Scene;
namespace ui {
class Button;
class Canvas;
class RectTransform;
class Toggle;
} // namespace ui
} // namespace engine
class BlockObj;
class InventoryBlockImages;
class InventoryController;

// The menu panel over the world: a tab strip of five tabs (Basic, Special, Flower, House and
// the creature tab, whose buttons come with the creatures), one scrolling grid of icon buttons
// per tab with its "已解锁" counter, and the close button. Built hidden; the controller's
// holders and panel are set from it.
struct InventoryScreen {
    static constexpr int sortingOrder = 40; // above the HUD, below settings and message box
    static constexpr int tabCount = 5;
    static constexpr int creatureTab = 4;
    // Script names of the tabs, in tab order.
    static constexpr std::array<const char*, tabCount> tabNames = {
        "BasicTab", "SpecialTab", "FlowerTab", "HouseTab", "CreatureTab"};

    engine::ui::Canvas* canvas = nullptr;
    engine::GameObject* panel = nullptr;
    std::array<engine::ui::Toggle*, tabCount> tabs{};
    std::array<engine::GameObject*, tabCount> pages{};
    std::array<engine::GameObject*, tabCount> holders{};
    engine::ui::Button* closeButton = nullptr;
    // The creature tab's text while it has no buttons; hide it once they are there.
    engine::GameObject* creatureHint = nullptr;
    // The creature tab's egg button and its title.
    engine::GameObject* hatchEggButton = nullptr;
    engine::ui::RectTransform* hatchEggTitle = nullptr;
    InventoryBlockImages* tabImages = nullptr;

    static InventoryScreen Build(engine::Scene& scene, InventoryController& controller);
    // One palette button under `holder` (none: the scene root), named after the entry's type:
    // the icon on a card, the video badge and the "新" tag.
    static engine::GameObject& MakeBlockButton(engine::GameObject* holder, const BlockObj& entry);
    // The same for one creature button, named after the kind.
    static engine::GameObject& MakeCreatureButton(engine::GameObject* holder,
                                                  Creature::CreatureType type);
    static engine::GameObject& MakeIconButton(engine::GameObject* holder, const std::string& name);
    // Shows the page of one tab.
    void ShowTab(int tab) const;
};
