/*
 * Runs onClick on a click or from code, only while interactable.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

void Button::Press() {
    if (IsInteractable())
        onClick.Invoke();
}

} // namespace engine::ui
