/*
 * Translates SDL scancodes, controller axes and controller buttons into the engine's enums by
 * stateless lookup. Whatever has no counterpart gives nullopt, and SdlInput then ignores the
 * event.
 */
#include "platform/input/SdlKeys.h"

#include <SDL.h>

namespace platform {

using engine::Key;

std::optional<Key> KeyFromScancode(int scancode) {
    // Maps a run of scancodes by distance from its first: D is three after A in SDL, so it becomes
    // Key::A + 3. This holds only while the engine's letters, Alpha1 to Alpha9 and F1 to F12 each
    // stay consecutive and in this order in Key.
    auto offset = [](int from, Key first, int code) {
        return static_cast<Key>(static_cast<int>(first) + (code - from));
    };
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return offset(SDL_SCANCODE_A, Key::A, scancode);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return offset(SDL_SCANCODE_1, Key::Alpha1, scancode);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return offset(SDL_SCANCODE_F1, Key::F1, scancode);
    switch (scancode) {
    // SDL numbers 0 after 9, so it lies outside the run from 1 to 9 and needs its own case.
    case SDL_SCANCODE_0:
        return Key::Alpha0;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
        return Key::Escape; // the phone's back key
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_RETURN:
    // The keypad's Enter cannot be told from the main one after this.
    case SDL_SCANCODE_KP_ENTER:
        return Key::Return;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_DELETE:
        return Key::Delete;
    case SDL_SCANCODE_HOME:
        return Key::Home;
    case SDL_SCANCODE_END:
        return Key::End;
    // Only the left Shift and Ctrl are mapped; the right ones fall through to nullopt.
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftControl;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    default:
        return std::nullopt;
    }
}

// Picks the axis only; scaling the raw value is left to the caller.
std::optional<engine::GamepadAxis> GamepadAxisFromSdl(int axis) {
    using engine::GamepadAxis;
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return GamepadAxis::RightTrigger;
    default:
        return std::nullopt;
    }
}

// SDL names the face buttons after the Xbox layout, the engine by position, so A at the bottom is
// South and Y at the top is North. The D-pad, stick clicks and guide button give nullopt.
std::optional<engine::GamepadButton> GamepadButtonFromSdl(int button) {
    using engine::GamepadButton;
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
        return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
        return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
        return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK:
        return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return GamepadButton::RightShoulder;
    default:
        return std::nullopt;
    }
}

} // namespace platform
