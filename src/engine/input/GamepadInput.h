#pragma once

#include "engine/input/Input.h"

#include <array>
#include <cstddef>
#include <glm/glm.hpp>

namespace engine {

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
enum class GamepadButton {
    South, // A
    East,  // B
    West,  // X
    North, // Y
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    Count
};

// A game controller, mapped onto the same names as the touch layer:
//   left stick                        Horizontal / Vertical
//   right stick                       Mouse X / Mouse Y
//   A                                 Jump
//   right trigger or right shoulder   Dig
//   left trigger or left shoulder     Place
//   X                                 Fire
//   B                                 Dismount
//   Y                                 Fly (a toggle)
//   Start                             Inventory
//   Back                              the back key (raw key Escape)
// Sticks read -1..1 with y down as controllers report it.
class GamepadInput : public InputDevice {
public:
    float stickDeadZone = 0.2f;
    // Look axis units per poll at full tilt.
    float lookSpeed = 2.0f;

    GamepadInput();
    ~GamepadInput() override;
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    void AxisChanged(GamepadAxis axis, float value);
    void ButtonChanged(GamepadButton button, bool down);
    void Disconnected();
    float axis(GamepadAxis which) const { return axes_[static_cast<std::size_t>(which)]; }
    bool button(GamepadButton which) const { return buttons_[static_cast<std::size_t>(which)]; }

    void Poll(InputFrame& frame) override;

private:
    glm::vec2 Stick(GamepadAxis x, GamepadAxis y) const;

    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes_{};
    std::array<bool, static_cast<std::size_t>(GamepadButton::Count)> buttons_{};
};

} // namespace engine
