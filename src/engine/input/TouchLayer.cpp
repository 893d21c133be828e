/*
 * Feeds a set of touch controls into the engine's input as a single device. Enabling registers the
 * layer with Input; each Poll then gathers what the enabled controls report, drops the removed
 * names and passes on the rest.
 */
#include "engine/input/TouchLayer.h"

#include "engine/core/GameObject.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchControl.h"

namespace engine {

void TouchLayer::OnEnable() {
    Input::AddDevice(this);
    registered_ = true;
}

void TouchLayer::OnDisable() {
    Input::RemoveDevice(this);
    registered_ = false;
}

void TouchLayer::OnDestroy() {
    if (registered_)
        Input::RemoveDevice(this);
}

void TouchLayer::Poll(InputFrame& frame) {
    // Controls write to a local frame first, so removed names can be filtered out before they
    // reach the shared one.
    InputFrame reported;
    for (TouchControl* control : gameObject().GetComponentsInChildren<TouchControl>())
        if (control->enabled())
            control->Report(reported);
    for (const auto& [name, value] : reported.axes)
        if (!removed_.contains(name))
            frame.AddAxis(name, value);
    for (const auto& [name, held] : reported.buttons)
        if (held && !removed_.contains(name))
            frame.HoldButton(name);
}

void TouchLayer::RemoveAxisConfiguration(std::string_view name) {
    removed_.insert(std::string(name));
}

void TouchLayer::RestoreAxisConfiguration(std::string_view name) {
    removed_.erase(std::string(name));
}

// Looks at fingers only: a name in removed_ can still return true here.
bool TouchLayer::ButtonHeld(std::string_view name) const {
    for (TouchButton* button : gameObject().GetComponentsInChildren<TouchButton>())
        if (button->buttonName == name && button->pressed())
            return true;
    return false;
}

} // namespace engine
