/*
 * Holds plain pointers to its toggles and switches the others off when one goes on. Toggles add
 * and remove themselves through Register and Unregister; a second Register of the same toggle
 * changes nothing.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine::ui {

void ToggleGroup::Register(Toggle* toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end())
        toggles_.push_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), toggle), toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    // Copied: a value-changed action may move toggles between groups.
    std::vector<Toggle*> members = toggles_;
    // SetIsOn(false) does not itself call back into NotifyToggleOn, so this does not recurse, but
    // it does run the other toggle's listeners.
    for (Toggle* other : members)
        if (other != toggle && other->isOn())
            other->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* toggle : toggles_)
        if (toggle->isOn())
            on.push_back(toggle);
    return on;
}

void ToggleGroup::SetAllTogglesOff() {
    std::vector<Toggle*> members = toggles_;
    for (Toggle* toggle : members)
        toggle->SetIsOn(false);
}

} // namespace engine::ui
