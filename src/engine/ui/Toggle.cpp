/*
 * Changes a toggle's state along one path: SetIsOn, SetIsOnWithoutNotify and Press all end in Set,
 * which updates the check mark, then tells the group, then runs the listeners. Membership is
 * two-sided, so SetGroup and OnDestroy keep the group's list in step.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) {
        ShowGraphic();
        return;
    }
    // Stored before the group is told, so listeners of the toggles it switches off already see
    // this one as on.
    isOn_ = on;
    ShowGraphic();
    if (on)
        if (ToggleGroup* owner = group_.get())
            owner->NotifyToggleOn(this);
    if (notify)
        onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get())
        old->Unregister(this);
    group_ = group;
    if (!group)
        return;
    group->Register(this);
    if (isOn_)
        group->NotifyToggleOn(this);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* owner = group_.get())
        owner->Unregister(this);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    Press();
}

void Toggle::Press() {
    if (!IsInteractable())
        return;
    ToggleGroup* owner = group_.get();
    if (isOn_ && owner && !owner->allowSwitchOff)
        return;
    SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* mark = graphic.get())
        mark->SetEnabled(isOn_);
}

} // namespace engine::ui
