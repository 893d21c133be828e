/*
 * Sorts SDL events between the widgets, through EventSystem, and the two engine input devices.
 * Mouse positions are scaled to drawable pixels first, then a press is offered to the widgets, and
 * only one they leave alone reaches the desktop device. The event handlers change only the
 * engine's side of pointer capture and text focus; Update, called after the events of a frame,
 * brings SDL's mouse mode and text input in line with it.
 */
#include "platform/input/SdlInput.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandler.h"
#include "platform/input/SdlKeys.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

using engine::ui::EventSystem;
using engine::ui::PointerEventData;

namespace {

// The result indexes gameButtons_, which has three slots. Extra buttons give nullopt, and
// OnMouseButton then drops the event.
std::optional<engine::MouseButton> MouseButtonFromSdl(int button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return engine::MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return engine::MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return engine::MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

} // namespace

SdlInput::SdlInput(SDL_Window* window) : window_(window) {
    // Failure is only logged: mouse, keyboard and touch do not depend on this subsystem.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        engine::log::Warning("input", "no game controller support: {}", SDL_GetError());
    // Desktop SDL starts with text input on; it is switched on only while a field has focus.
    SDL_StopTextInput();
    // Input is given the addresses of members, so the destructor has to take both out again before
    // they die.
    engine::Input::AddDevice(&desktop_);
    engine::Input::AddDevice(&gamepad_);
}

SdlInput::~SdlInput() {
    engine::Input::RemoveDevice(&desktop_);
    engine::Input::RemoveDevice(&gamepad_);
    // Controllers must be closed while their subsystem is still up, so this comes before
    // SDL_QuitSubSystem.
    for (auto& [instance, controller] : controllers_)
        SDL_GameControllerClose(controller);
    if (textInputOn_)
        SDL_StopTextInput();
    if (desktop_.pointerCaptured())
        SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Window units and drawable pixels differ on high-DPI displays: with a 1280x720 window and a
// 2560x1440 drawable, (100, 50) becomes (200, 100). It is a pure scale with no offset, so it
// serves for relative motion as well. If either size is zero the point comes back unscaled, which
// avoids a division by zero.
glm::vec2 SdlInput::WindowToPixels(glm::vec2 point) const {
    if (!window_)
        return point;
    int windowW = 0, windowH = 0, pixelW = 0, pixelH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    SDL_GL_GetDrawableSize(window_, &pixelW, &pixelH);
    if (windowW <= 0 || windowH <= 0 || pixelW <= 0 || pixelH <= 0)
        return point;
    return point * glm::vec2(static_cast<float>(pixelW) / static_cast<float>(windowW),
                             static_cast<float>(pixelH) / static_cast<float>(windowH));
}

// Gives SDL's 64-bit finger ids small pointer ids counted from 0. Only a press passes `create`; a
// motion or release of a finger that was never seen going down gets -1, and the caller then
// reports nothing.
int SdlInput::PointerFor(std::int64_t finger, bool create) {
    if (auto found = fingers_.find(finger); found != fingers_.end())
        return found->second;
    if (!create)
        return -1;
    int id = nextPointer_++;
    fingers_.emplace(finger, id);
    return id;
}

void SdlInput::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        OnMouseButton(event, true);
        break;
    case SDL_MOUSEBUTTONUP:
        OnMouseButton(event, false);
        break;
    case SDL_MOUSEMOTION:
        OnMouseMotion(event);
        break;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID) {
            int x = 0, y = 0;
            // The wheel event's own x and y are scroll amounts, so the cursor position has to be
            // asked for separately.
            SDL_GetMouseState(&x, &y);
            EventSystem::Scroll(WindowToPixels({x, y}), static_cast<float>(event.wheel.y));
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        OnFinger(event);
        break;
    case SDL_KEYDOWN:
        OnKey(event, true);
        break;
    case SDL_KEYUP:
        OnKey(event, false);
        break;
    case SDL_TEXTINPUT:
        EventSystem::TextInput(event.text.text);
        break;
    case SDL_TEXTEDITING:
        EventSystem::TextEditing(event.edit.text, event.edit.start);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        OnControllerAdded(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        OnControllerRemoved(event.cdevice.which);
        break;
    case SDL_CONTROLLERAXISMOTION:
        // Raw values run from -32768 to 32767, so full deflection gives 1.0 one way and about
        // -1.00003 the other.
        if (auto axis = GamepadAxisFromSdl(event.caxis.axis))
            gamepad_.AxisChanged(*axis, static_cast<float>(event.caxis.value) / 32767.0f);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (auto button = GamepadButtonFromSdl(event.cbutton.button))
            gamepad_.ButtonChanged(*button, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_WINDOWEVENT:
        // Releases never arrive for keys held while the window loses focus.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            desktop_.ReleaseAll();
            // This changes only the device's state; SDL's relative mode follows at the next
            // Update.
            desktop_.SetPointerCaptured(false);
        }
        break;
    default:
        break;
    }
}

void SdlInput::OnMouseButton(const SDL_Event& event, bool down) {
    if (event.button.which == SDL_TOUCH_MOUSEID)
        return;
    auto button = MouseButtonFromSdl(event.button.button);
    if (!button)
        return;
    auto index = static_cast<std::size_t>(*button);
    glm::vec2 at = WindowToPixels({event.button.x, event.button.y});
    // A click on a screen that came up since the last poll is the screen's, not the world's.
    desktop_.FreePointerIfCaptureBarred();
    // A release follows its press, wherever the pointer is by now. If the press went to the game,
    // the desktop device gets the release even over a widget, so no button stays down there.
    // Otherwise only the left button matters to widgets, and other releases are dropped.
    if (!down) {
        if (gameButtons_[index]) {
            gameButtons_[index] = false;
            desktop_.MouseButtonChanged(*button, false);
        } else if (*button == engine::MouseButton::Left) {
            EventSystem::PointerUp(PointerEventData::kMouse, at);
        }
        return;
    }
    // While the pointer is captured the widgets are not asked at all, and the press goes straight
    // to the game.
    bool captured = desktop_.pointerCaptured();
    if (!captured && *button == engine::MouseButton::Left &&
        EventSystem::PointerDown(PointerEventData::kMouse, at))
        return;
    // Reached by right and middle presses, and by a left press that no widget took. Over a widget
    // they still end here, so they do not act on the world behind it.
    if (!captured && EventSystem::IsPointerOverWidget(at))
        return;
    // The click that captures the pointer is also passed on as a game click below. With a text
    // field focused the press still reaches the game, but without a capture.
    if (!captured && engine::DesktopInput::captureAllowed() && !EventSystem::IsTextEntryFocused())
        desktop_.SetPointerCaptured(true);
    gameButtons_[index] = true;
    desktop_.MouseButtonChanged(*button, true);
}

void SdlInput::OnMouseMotion(const SDL_Event& event) {
    if (event.motion.which == SDL_TOUCH_MOUSEID)
        return;
    // Captured motion is reported as relative movement to the desktop device alone; free motion
    // goes as a position to the widgets alone.
    if (desktop_.pointerCaptured()) {
        desktop_.MouseMoved(WindowToPixels({event.motion.xrel, event.motion.yrel}));
        return;
    }
    EventSystem::PointerMove(PointerEventData::kMouse,
                             WindowToPixels({event.motion.x, event.motion.y}));
}

void SdlInput::OnFinger(const SDL_Event& event) {
    if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
        return;
    // SDL gives touch positions as fractions of the window, so (0.5, 0.5) on a 1280x720 screen is
    // (640, 360).
    glm::vec2 at = glm::vec2(event.tfinger.x, event.tfinger.y) * EventSystem::screenSize();
    std::int64_t finger = event.tfinger.fingerId;
    if (event.type == SDL_FINGERDOWN) {
        EventSystem::PointerDown(PointerFor(finger, true), at);
    } else if (event.type == SDL_FINGERMOTION) {
        int id = PointerFor(finger, false);
        if (id >= 0)
            EventSystem::PointerMove(id, at);
    } else {
        int id = PointerFor(finger, false);
        if (id >= 0)
            EventSystem::PointerUp(id, at);
        // Erased only after PointerUp has been sent, since PointerFor needs the entry to find the
        // id.
        fingers_.erase(finger);
        // Ids restart only when no finger is left, so two touches never share one. With 0 and 1
        // down, lifting 0 and pressing again gives 2, not 1.
        if (fingers_.empty())
            nextPointer_ = 0;
    }
}

void SdlInput::OnKey(const SDL_Event& event, bool down) {
    auto key = KeyFromScancode(event.key.keysym.scancode);
    if (!key)
        return;
    if (down && EventSystem::IsTextEntryFocused())
        EventSystem::KeyDown(*key); // repeats too: a held backspace keeps erasing
    // Repeats are left out because the key's state has not changed. Focus is not tested here, so a
    // key already held when a field gains focus still gets its release.
    if (event.key.repeat == 0)
        desktop_.KeyChanged(*key, down);
}

// The added event carries a device index, while the removed event carries an instance id. The map
// is keyed by the instance id so that OnControllerRemoved can find the entry.
void SdlInput::OnControllerAdded(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        engine::log::Warning("input", "a game controller could not be opened: {}", SDL_GetError());
        return;
    }
    SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL counts opens of the same controller, so this close gives back only the extra one and the
    // stored pointer stays usable.
    if (controllers_.contains(instance)) {
        SDL_GameControllerClose(controller);
        return;
    }
    controllers_.emplace(instance, controller);
    engine::log::Info("input", "game controller connected: {}",
                      SDL_GameControllerName(controller) ? SDL_GameControllerName(controller)
                                                         : "?");
}

void SdlInput::OnControllerRemoved(std::int32_t instance) {
    auto found = controllers_.find(instance);
    if (found == controllers_.end())
        return;
    SDL_GameControllerClose(found->second);
    controllers_.erase(found);
    gamepad_.Disconnected();
}

void SdlInput::Update() {
    bool typing = EventSystem::IsTextEntryFocused();
    // Done before the relative mode check at the end, so the cursor is freed in the same call in
    // which a field gains focus.
    if (typing && desktop_.pointerCaptured())
        desktop_.SetPointerCaptured(false);
    if (typing != textInputOn_) {
        textInputOn_ = typing;
        if (typing)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    if (typing) {
        // Sent on each Update while typing, not only on the focus change, so the input method's
        // window can follow a field that moves.
        if (auto area = EventSystem::TextInputRect()) {
            SDL_Rect rect{static_cast<int>(area->min.x), static_cast<int>(area->min.y),
                          static_cast<int>(area->size.x), static_cast<int>(area->size.y)};
            SDL_SetTextInputRect(&rect);
        }
    }
    // Compared with SDL's actual mode rather than a remembered flag. A capture changed by a click,
    // a focus loss or the engine is picked up here, and a switch that SDL refused is tried again
    // next frame.
    bool relative = SDL_GetRelativeMouseMode() == SDL_TRUE;
    if (relative != desktop_.pointerCaptured())
        SDL_SetRelativeMouseMode(desktop_.pointerCaptured() ? SDL_TRUE : SDL_FALSE);
}

} // namespace platform
