/*
 * Turns finger events on an on-screen button into a held name for the next input poll. Pointer
 * events keep a set of finger ids. A plain button reports its name from that set, while a toggle
 * reports nothing itself and flips the code-held state in Input instead. Enabled buttons also sit
 * in one shared list, which AnyPressed searches by name.
 */
#include "engine/input/TouchButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<TouchButton*>& Registry() {
    static std::vector<TouchButton*> buttons;
    return buttons;
}

} // namespace

bool TouchButton::toggled() const {
    return isToggle && Input::CodeHeld(buttonName);
}

void TouchButton::SetToggled(bool on) {
    Input::SetButton(buttonName, on);
    ShowState();
}

void TouchButton::OnEnable() {
    Registry().push_back(this);
    if (!targetGraphic)
        targetGraphic = gameObject().GetComponent<ui::Graphic>();
    ShowState();
}

void TouchButton::OnDisable() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // A button hidden under a finger must not stay held.
    pointers_.clear();
    ui::EventSystem::Forget(this);
    ShowState();
}

// Repaints on each update because a toggle's state lives in Input and can change without a call to
// this button.
void TouchButton::Update() {
    ShowState();
}

void TouchButton::Report(InputFrame& frame) {
    // A tap that began and ended between two polls still counts as one press.
    if (!isToggle && (pressed() || tappedSinceReport_))
        frame.HoldButton(buttonName);
    tappedSinceReport_ = false;
}

void TouchButton::OnPointerDown(const ui::PointerEventData& event) {
    bool first = pointers_.empty();
    pointers_.insert(event.pointerId);
    tappedSinceReport_ = true;
    // Only the first finger flips the switch; a second one landing while the first is still down
    // changes nothing.
    if (first && isToggle)
        SetToggled(!toggled());
    ShowState();
}

void TouchButton::OnPointerUp(const ui::PointerEventData& event) {
    pointers_.erase(event.pointerId);
    ShowState();
}

void TouchButton::OnPointerCancel() {
    pointers_.clear();
    ShowState();
}

void TouchButton::ShowState() {
    if (ui::Graphic* graphic = targetGraphic.get())
        graphic->SetTint(pressed() || toggled() ? activeTint : normalTint);
}

bool TouchButton::AnyPressed(std::string_view name) {
    return std::any_of(Registry().begin(), Registry().end(),
                       [&](TouchButton* b) { return b->buttonName == name && b->pressed(); });
}

} // namespace engine
