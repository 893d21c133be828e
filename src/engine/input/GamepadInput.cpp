/*
 * Keeps the latest state of each axis and button as events report it, and maps that state onto
 * named input at each poll. Stick shapes the two sticks, the triggers count as buttons, and Fly is
 * switched directly in Input when its button goes down.
 */
#include "engine/input/GamepadInput.h"

#include "engine/ui/ModalScreen.h"

#include <algorithm>

namespace engine {

GamepadInput::GamepadInput() {
    Input::MarkUnbounded("Mouse X");
    Input::MarkUnbounded("Mouse Y");
}

GamepadInput::~GamepadInput() {
    Input::RemoveDevice(this);
}

void GamepadInput::AxisChanged(GamepadAxis which, float value) {
    axes_[static_cast<std::size_t>(which)] = std::clamp(value, -1.0f, 1.0f);
}

void GamepadInput::ButtonChanged(GamepadButton which, bool down) {
    bool& held = buttons_[static_cast<std::size_t>(which)];
    // Compares with the old state, so only the change from up to down toggles; held is updated
    // afterwards, even while a screen bars the toggle.
    if (which == GamepadButton::North && down && !held && !ui::ModalScreen::AnyUp())
        Input::SetButton("Fly", !Input::CodeHeld("Fly"));
    held = down;
}

void GamepadInput::Disconnected() {
    axes_ = {};
    buttons_ = {};
}

glm::vec2 GamepadInput::Stick(GamepadAxis x, GamepadAxis y) const {
    // Turns y over, so that pushing the stick up is positive.
    glm::vec2 value(axis(x), -axis(y));
    float length = glm::length(value);
    if (length <= stickDeadZone)
        return glm::vec2(0.0f);
    // Rescales so that motion starts at 0 on the edge of the dead zone: with a zone of 0.2, a tilt
    // of 0.6 gives 0.4 / 0.8 = 0.5. The cap keeps a diagonal beyond length 1 at full tilt.
    float scaled = std::min(1.0f, (length - stickDeadZone) / (1.0f - stickDeadZone));
    return value / length * scaled;
}

void GamepadInput::Poll(InputFrame& frame) {
    glm::vec2 move = Stick(GamepadAxis::LeftX, GamepadAxis::LeftY);
    glm::vec2 look = Stick(GamepadAxis::RightX, GamepadAxis::RightY);
    frame.AddAxis("Horizontal", move.x);
    frame.AddAxis("Vertical", move.y);
    frame.AddAxis("Mouse X", look.x * lookSpeed);
    frame.AddAxis("Mouse Y", look.y * lookSpeed);
    auto hold = [&](bool held, const char* name) {
        if (held)
            frame.HoldButton(name);
    };
    hold(button(GamepadButton::South), "Jump");
    // A trigger counts as held once it is more than half pulled.
    hold(button(GamepadButton::RightShoulder) || axis(GamepadAxis::RightTrigger) > 0.5f, "Dig");
    hold(button(GamepadButton::LeftShoulder) || axis(GamepadAxis::LeftTrigger) > 0.5f, "Place");
    hold(button(GamepadButton::West), "Fire");
    hold(button(GamepadButton::East), "Dismount");
    hold(button(GamepadButton::Start), "Inventory");
    if (button(GamepadButton::Back))
        frame.HoldKey(Key::Escape);
}

} // namespace engine
