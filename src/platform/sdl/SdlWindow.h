#pragma once

#include "engine/input/Input.h"
#include "engine/render/Window.h"

#include <array>
#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

struct WindowOptions {
    std::string title = "Hatchling Hills";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool hidden = false; // tests and benchmarks draw without showing anything
    bool vsync = true;
};

// The SDL window with an OpenGL 3.3 core context, current on the calling thread for the
// window's life. Also the keyboard: held keys are reported to engine::Input each poll. F11
// switches fullscreen.
class SdlWindow final : public engine::Window, public engine::InputDevice {
public:
    // Null when no window or context can be made (the reason is logged).
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options);
    ~SdlWindow() override;

    bool PumpEvents() override;
    void Present() override;
    void SetFullscreen(bool fullscreen) override;
    bool fullscreen() const override { return fullscreen_; }
    int width() const override;
    int height() const override;
    void SetTitle(const std::string& title) override;

    void Poll(engine::InputFrame& frame) override;

private:
    SdlWindow(SDL_Window* window, void* context);
    void OnKey(int scancode, bool down);
    void OnWindowEvent(int what);
    void ApplySleepSetting();

    SDL_Window* window_;
    void* context_;
    bool fullscreen_ = false;
    // SDL turns the screen saver off when its video starts; the setting turns it back on.
    bool screenSaverOff_ = true;
    std::array<bool, static_cast<std::size_t>(engine::Key::Count)> held_{};
};

} // namespace platform
