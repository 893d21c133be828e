/*
 * Tracks whether a widget is usable and pressed, and shows that state as a tint on its target
 * graphic. Pointer callbacks and SetInteractable change the flags and then call ApplyTint. Enabled
 * widgets also sit in a shared list, which OnEnable and OnDisable maintain.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

namespace engine::ui {
namespace {

std::vector<Selectable*>& Registry() {
    static std::vector<Selectable*> selectables;
    return selectables;
}

} // namespace

// This is the live list, so enabling or disabling a selectable while iterating over it can
// invalidate the iterators.
const std::vector<Selectable*>& Selectable::All() {
    return Registry();
}

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable)
        pressed_ = false;
    ApplyTint();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // The old graphic is reset to white, or it would keep the last state's tint after this widget
    // lets go of it.
    if (Graphic* old = targetGraphic.get())
        old->SetTint(glm::vec4(1.0f));
    targetGraphic = graphic;
    ApplyTint();
}

void Selectable::OnEnable() {
    Registry().push_back(this);
    if (!targetGraphic)
        targetGraphic = gameObject().GetComponent<Graphic>();
    ApplyTint();
}

void Selectable::OnDisable() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // Cleared here so that the widget does not come back looking pressed when OnEnable applies the
    // tint again.
    pressed_ = false;
    EventSystem::Forget(this);
}

void Selectable::OnPointerDown(const PointerEventData&) {
    pressed_ = IsInteractable();
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnPointerCancel() {
    pressed_ = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* graphic = targetGraphic.get();
    if (!graphic)
        return;
    // The disabled colour wins over the pressed one.
    if (!interactable_)
        graphic->SetTint(colors.disabled);
    else
        graphic->SetTint(pressed_ ? colors.pressed : colors.normal);
}

} // namespace engine::ui
