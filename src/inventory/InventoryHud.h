#pragma once

#include <array>

namespace engine {
class Camera;
class GameObject;
class Scene;
class TouchButton;
namespace ui {
class Canvas;
}
} // namespace engine
class BlockUIItem;
class InventoryController;

// The inventory's share of the game screen: the 包 menu button (the named input "Inventory")
// with its exclamation mark, beside the compass, and the quick bar of four slots at the bottom
// centre. The quick bar is on a canvas of its own above the menu, so slots can be chosen while
// the menu is open.
struct InventoryHud {
    static constexpr int quickBarSortingOrder = 45;
    static constexpr int slotCount = 4;
    // Script names of the slots: "Slot1" ... "Slot4".
    static constexpr std::array<const char*, slotCount> slotNames = {"Slot1", "Slot2", "Slot3",
                                                                     "Slot4"};

    engine::GameObject* menuControls = nullptr; // the button's own touch layer
    engine::TouchButton* menuButton = nullptr;
    engine::GameObject* exclamationMark = nullptr;
    engine::ui::Canvas* quickBarCanvas = nullptr;
    std::array<BlockUIItem*, slotCount> slots{};

    // The menu button goes on the HUD canvas's root; the controller gets the slots and the mark.
    static InventoryHud Build(engine::Scene& scene, engine::GameObject& hudRoot,
                              engine::Camera* iconCamera, InventoryController& controller);
};
