/*
 * Keeps a tab's label at unlocked count over total, with the total fixed in Start and the count
 * read again each frame.
 */
#include "inventory/UnlockedBlocksText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "inventory/InventoryController.h"
#include "persistence/Serialization.h"

#include <fmt/format.h>

void UnlockedBlocksText::Start() {
    if (!label)
        label = gameObject().GetComponent<engine::ui::Text>();
    // None selects the creature count. For a real category without a controller, categorySize
    // keeps its preset value, 0 by default.
    if (category == BlockCategory::None)
        categorySize = creatureTabSize;
    else if (inventoryController)
        categorySize = inventoryController->NumberBlocksInCategory(category);
}

void UnlockedBlocksText::Update() {
    if (!label)
        return;
    const int count = category == BlockCategory::None
                          ? Serialization::GetNumberCreaturesUnlocked()
                          : Serialization::GetBlocksInCategoryUnlocked(category, 0);
    label->text = fmt::format("已解锁: {}/{}", count, categorySize);
}
