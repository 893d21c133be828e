#pragma once

#include "engine/input/Input.h"

#include <array>
#include <glm/glm.hpp>

namespace engine {

enum class MouseButton { Left, Right, Middle };

// The keyboard and mouse, mapped onto the same names as the touch layer:
//   W A S D or the arrow keys   Horizontal / Vertical
//   mouse movement (captured)   Mouse X / Mouse Y
//   Space                       Jump
//   left / right mouse button   Dig / Place
//   F                           Fire
//   X                           Dismount
//   V                           Fly (a toggle: one press switches it on, the next off)
//   E or I                      Inventory
//   Escape                      the back key (raw key Escape); while the pointer is captured
//                               it only frees the pointer and is no back press
// Keys also arrive as raw keys. Clicks are game clicks only when the window's platform layer
// says no widget took them. While a text field has focus, the keys type instead of moving.
class DesktopInput : public InputDevice {
public:
    // Axis units per pixel of mouse travel.
    float mouseSensitivity = 0.1f;

    DesktopInput();
    ~DesktopInput() override;
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    void KeyChanged(Key key, bool down);
    void MouseButtonChanged(MouseButton button, bool down);
    // Relative movement in pixels, right and down positive as windows report it.
    void MouseMoved(glm::vec2 delta);
    void SetPointerCaptured(bool captured);
    // Whether a game click may capture the pointer: never while a screen is up over the world
    // (which also lets a captured pointer go), nor where a demo wants the mouse for widgets.
    static void SetCaptureAllowed(bool allowed) { captureAllowed_ = allowed; }
    static bool captureAllowed();
    // A screen came up over the world since the pointer was captured: let it go.
    void FreePointerIfCaptureBarred();
    bool pointerCaptured() const { return captured_; }
    // Drops held keys and buttons (the window lost focus: key releases will not arrive).
    void ReleaseAll();

    void Poll(InputFrame& frame) override;

private:
    bool Held(Key key) const { return keys_[static_cast<std::size_t>(key)]; }
    // Held now, or pressed and already released since the last poll.
    bool Pressed(Key key) const {
        auto index = static_cast<std::size_t>(key);
        return keys_[index] || tapped_[index];
    }
    float AxisFrom(Key negative, Key positive, Key negativeAlt, Key positiveAlt) const;

    std::array<bool, static_cast<std::size_t>(Key::Count)> keys_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> tapped_{};
    std::array<bool, 3> mouse_{};
    std::array<bool, 3> mouseTapped_{};
    glm::vec2 moved_{0.0f};
    bool captured_ = false;
    // The Escape held now was the one that freed the pointer.
    bool escapeFreedPointer_ = false;
    static inline bool captureAllowed_ = true;
};

} // namespace engine
