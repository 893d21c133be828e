#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine::ui {

class Toggle;

// Keeps at most one of its toggles on: switching one on switches the others off.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    // Called by a toggle that was switched on.
    void NotifyToggleOn(Toggle* toggle);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff();

private:
    std::vector<Toggle*> toggles_;
};

} // namespace engine::ui
