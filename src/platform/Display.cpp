/*
 * Builds the window, then the renderer, then the widget layer, and keeps them together behind one
 * object. The renderer asks the window for its size, and the widget layer is attached to the
 * renderer, so the order of opening is fixed and closing runs the other way. A missing window or
 * an invalid renderer makes Open return null, while a missing widget layer is accepted.
 */
#include "platform/Display.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/UiLayer.h"

namespace platform {

// Declared in order of dependence: when Open returns early, members are destroyed from last to
// first, so the renderer still goes before its window.
struct Display::Parts {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<gl::GlRenderer> renderer;
    std::unique_ptr<UiLayer> ui;
};

std::unique_ptr<Display> Display::Open(const DisplayOptions& options) {
    auto parts = std::make_unique<Parts>();
    WindowOptions windowOptions;
    windowOptions.title = options.title;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.hidden = options.hidden;
    windowOptions.vsync = options.vsync;
    parts->window = SdlWindow::Open(windowOptions);
    if (!parts->window)
        return nullptr;
    SdlWindow* window = parts->window.get();
    // The callback keeps a bare pointer to the window. Handing Parts on moves no window object, so
    // the pointer holds until the window is reset.
    parts->renderer = std::make_unique<gl::GlRenderer>(
        [window] { return glm::ivec2(window->width(), window->height()); });
    if (!parts->renderer->valid()) {
        engine::log::Error("render", "the renderer's shaders do not build on this driver");
        return nullptr;
    }
    engine::Renderer::SetActive(parts->renderer.get());
    parts->ui = UiLayer::Attach(*parts->renderer);
    // The widget layer's keyboard reports the raw keys too, and holds letters back while a
    // child types into a text field; the window's own key report would let them through.
    if (parts->ui)
        engine::Input::RemoveDevice(parts->window.get());
    return std::unique_ptr<Display>(new Display(std::move(parts)));
}

Display::Display(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

Display::~Display() {
    parts_->ui.reset();
    parts_->renderer.reset();
    parts_->window.reset();
}

engine::Window& Display::window() {
    return *parts_->window;
}

engine::Renderer& Display::renderer() {
    return *parts_->renderer;
}

void Display::WaitForGpu() {
    glFinish();
}

int Display::drawCalls() const {
    return parts_->renderer->stats().drawCalls;
}

long long Display::triangles() const {
    return parts_->renderer->stats().triangles;
}

} // namespace platform
