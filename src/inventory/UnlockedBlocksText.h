#pragma once

#include "creatures/Creature.h"
#include "engine/core/Component.h"
#include "world/BlockCategory.h"

namespace engine::ui {
class Text;
}
class InventoryController;

// "已解锁: N/M" for one tab: the unlocked blocks of the category out of its size, or for None the
// unlocked dragons out of every dragon kind.
class UnlockedBlocksText : public engine::Component {
public:
    static constexpr int creatureTabSize = Creature::kindCount;

    BlockCategory category = BlockCategory::None;
    int categorySize = 0;
    InventoryController* inventoryController = nullptr;
    engine::ui::Text* label = nullptr; // the object's own text when empty

    void Start() override;
    void Update() override;
};
