#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiAction.h"

namespace engine::ui {

// Runs its press actions when a finger lifts over it after pressing it.
class Button : public Selectable {
public:
    UiAction<> onClick;

    void OnPointerClick(const PointerEventData& event) override;
    // Presses the button from code (a tutorial step, a test).
    void Press();
};

} // namespace engine::ui
