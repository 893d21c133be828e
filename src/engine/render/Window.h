#pragma once

#include <functional>
#include <string>

namespace engine {

// The game's window, as far as engine and game code need it.
class Window {
public:
    virtual ~Window() = default;

    // Handles pending window events; false once the window was asked to close.
    virtual bool PumpEvents() = 0;
    // Shows the frame just drawn.
    virtual void Present() = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual bool fullscreen() const = 0;
    virtual int width() const = 0; // drawable pixels
    virtual int height() const = 0;
    virtual void SetTitle(const std::string& title) = 0;

    // Told when the window gains (true) or loses (false) the keyboard focus, from PumpEvents.
    std::function<void(bool focused)> onFocusChanged;
};

} // namespace engine
