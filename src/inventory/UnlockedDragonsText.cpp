/*
 * Rewrites its label each frame from the stored number of unlocked creatures, so a new unlock
 * appears without anyone notifying this component.
 */
#include "inventory/UnlockedDragonsText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "persistence/Serialization.h"

#include <fmt/format.h>

void UnlockedDragonsText::Start() {
    if (!label)
        label = gameObject().GetComponent<engine::ui::Text>();
}

void UnlockedDragonsText::Update() {
    if (label)
        label->text = fmt::format("已解锁: {}/{}", Serialization::GetNumberCreaturesUnlocked(),
                                  totalCreatures);
}
