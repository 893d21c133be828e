#pragma once

#include "platform/gl/GlRenderer.h"
#include "platform/input/SdlInput.h"
#include "platform/text/FreeTypeFont.h"
#include "platform/ui/UiRenderer.h"

#include <memory>

namespace engine {
class Renderer;
}

namespace platform {

// The widgets on a display: the interface font (the default font of every text widget), the
// widget renderer, drawn over each finished frame, and the translation of the window's SDL
// events into touches, keys, text and controllers. SDL's events reach it through an event
// watch, so the window's own event loop needs to know nothing of it.
class UiLayer {
public:
    // Null when the renderer is not the GL renderer or the widget shader does not build.
    static std::unique_ptr<UiLayer> Attach(engine::Renderer& renderer);
    ~UiLayer();
    UiLayer(const UiLayer&) = delete;
    UiLayer& operator=(const UiLayer&) = delete;

    SdlInput& input() { return input_; }
    FreeTypeFont& font() { return font_; }
    const UiStats& stats() const { return renderer_.stats(); }

private:
    UiLayer();
    void Draw(const gl::GlRenderer::EyeView& eye);

    FreeTypeFont font_;
    UiRenderer renderer_;
    SdlInput input_;
    void* glRenderer_ = nullptr;
};

} // namespace platform
