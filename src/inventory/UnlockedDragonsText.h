#pragma once

#include "creatures/Creature.h"
#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

// "已解锁: N/M": the dragons unlocked out of every kind.
class UnlockedDragonsText : public engine::Component {
public:
    int totalCreatures = Creature::kindCount;
    engine::ui::Text* label = nullptr; // the object's own text when empty

    void Start() override;
    void Update() override;
};
