#pragma once

#include "engine/core/Component.h"
#include "engine/input/Input.h"

#include <string>
#include <string_view>
#include <unordered_set>

namespace engine {

// One set of on-screen controls (the game's, the tutorial's), put on the widget that holds
// them. While it is active it is an input device: each poll it collects what its active touch
// controls report. A name whose configuration was removed from this set is no longer reported
// by it (other sets, the keyboard and the gamepad still report it); removing a name the set
// never had does nothing.
class TouchLayer : public Component, public InputDevice {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Poll(InputFrame& frame) override;

    void RemoveAxisConfiguration(std::string_view name);
    void RestoreAxisConfiguration(std::string_view name);
    bool removed(std::string_view name) const { return removed_.contains(std::string(name)); }

    // Whether a touch button of this name in this set has a finger on it now.
    bool ButtonHeld(std::string_view name) const;

private:
    std::unordered_set<std::string> removed_;
    bool registered_ = false;
};

} // namespace engine
