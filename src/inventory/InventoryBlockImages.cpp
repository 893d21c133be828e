/*
 * Switches the tab pictures on and has the inventory controller draw them. The positions count in
 * the sorted catalogue, so the controller must have built its palette first.
 */
#include "inventory/InventoryBlockImages.h"

#include "engine/core/GameObject.h"
#include "inventory/InventoryController.h"

void InventoryBlockImages::Start() {
    engine::GameObject* const blockTabs[] = {basicBlock, specialBlock, flowerBlock, houseBlock};
    for (engine::GameObject* tab : blockTabs)
        if (tab)
            tab->SetActive(true);
    if (creature)
        creature->SetActive(true);
    if (!inventoryController)
        return;
    // Tabs and positions are paired by index, so both arrays must keep the same order.
    for (std::size_t i = 0; i < tabPositions.size(); ++i)
        if (blockTabs[i])
            inventoryController->GetBlockRender(*blockTabs[i], tabPositions[i]);
    // Its own parent, so it stays where it is.
    if (creature)
        inventoryController->GetCreatureRender(Creature::CreatureType::SpyroDragon, *creature,
                                               *creature);
}
