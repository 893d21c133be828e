#pragma once

#include "engine/input/DesktopInput.h"
#include "engine/input/GamepadInput.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>

union SDL_Event;
struct SDL_Window;
struct _SDL_GameController;

namespace platform {

// Turns SDL's events into the engine's: fingers and the mouse into widget touches, keys and
// game clicks into the desktop device, game controllers into the gamepad device, typed and
// composed text into the focused text field. A click that no widget takes is a game click
// (dig, place) and, where DesktopInput allows it, captures the pointer for mouse look;
// Escape frees it. Synthetic mouse events
// made from touches (and touches made from the mouse) are ignored, so nothing counts twice.
class SdlInput {
public:
    // window may be null (tests): mouse positions are then taken as drawable pixels.
    explicit SdlInput(SDL_Window* window);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void HandleEvent(const SDL_Event& event);
    // Once a frame after the events: starts or stops text input (and the IME, or the on-screen
    // keyboard) as a text field gains or loses focus, and keeps the pointer capture in step.
    void Update();

    engine::DesktopInput& desktop() { return desktop_; }
    engine::GamepadInput& gamepad() { return gamepad_; }
    int controllerCount() const { return static_cast<int>(controllers_.size()); }

private:
    void OnMouseButton(const SDL_Event& event, bool down);
    void OnMouseMotion(const SDL_Event& event);
    void OnFinger(const SDL_Event& event);
    void OnKey(const SDL_Event& event, bool down);
    void OnControllerAdded(int deviceIndex);
    void OnControllerRemoved(std::int32_t instance);
    glm::vec2 WindowToPixels(glm::vec2 point) const;
    int PointerFor(std::int64_t finger, bool create);

    SDL_Window* window_;
    engine::DesktopInput desktop_;
    engine::GamepadInput gamepad_;
    std::unordered_map<std::int32_t, _SDL_GameController*> controllers_;
    std::unordered_map<std::int64_t, int> fingers_;
    int nextPointer_ = 0;
    // Mouse buttons whose press went to the game rather than a widget.
    bool gameButtons_[3] = {false, false, false};
    bool textInputOn_ = false;
};

} // namespace platform
