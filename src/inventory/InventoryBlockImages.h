#pragma once

#include "engine/core/Component.h"

#include <array>

namespace engine {
class GameObject;
}
class InventoryController;

// The pictures of the tab strip: each block tab shows the icon of a fixed sorted catalogue
// position (the catalogue puts an entry of the tab's category there); the creature tab shows the
// first starter dragon.
class InventoryBlockImages : public engine::Component {
public:
    // Sorted catalogue positions shown on the Basic, Special, Flower and House tabs.
    static constexpr std::array<int, 4> tabPositions = {1, 6, 10, 13};

    InventoryController* inventoryController = nullptr;
    engine::GameObject* basicBlock = nullptr;
    engine::GameObject* specialBlock = nullptr;
    engine::GameObject* flowerBlock = nullptr;
    engine::GameObject* houseBlock = nullptr;
    engine::GameObject* creature = nullptr;

    void Start() override;
};
