/*
 * Ties the widget renderer to the GL renderer's overlay pass and the input translator to SDL's
 * event watch. Attach builds the layer and registers the pass; Draw then runs for each eye,
 * updating input before it draws. Both registrations hold raw pointers into the layer, so the
 * destructor withdraws them before the members go.
 */
#include "platform/ui/UiLayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Font.h"
#include "platform/gl/GlRenderer.h"

#include <SDL.h>

namespace platform {
namespace {

int ForwardEvent(void* userdata, SDL_Event* event) {
    static_cast<SdlInput*>(userdata)->HandleEvent(*event);
    // SDL ignores what an event watch returns, so this drops no event.
    return 0;
}

} // namespace

UiLayer::UiLayer() : font_(), renderer_(&font_), input_(SDL_GL_GetCurrentWindow()) {
    engine::ui::Font::SetDefault(font_.valid() ? &font_ : nullptr);
    SDL_AddEventWatch(ForwardEvent, &input_);
}

UiLayer::~UiLayer() {
    SDL_DelEventWatch(ForwardEvent, &input_);
    if (auto* gl = static_cast<gl::GlRenderer*>(glRenderer_))
        gl->SetOverlayPass(nullptr);
    // Another font may have become the default since; that one is left in place.
    if (engine::ui::Font::Default() == &font_)
        engine::ui::Font::SetDefault(nullptr);
}

std::unique_ptr<UiLayer> UiLayer::Attach(engine::Renderer& renderer) {
    auto* gl = dynamic_cast<gl::GlRenderer*>(&renderer);
    if (!gl) {
        engine::log::Error("ui", "widgets need the GL renderer; none will show");
        return nullptr;
    }
    std::unique_ptr<UiLayer> layer(new UiLayer());
    // Returning here destroys the layer, which undoes the event watch and default font;
    // glRenderer_ is still null, so no overlay pass is touched.
    if (!layer->renderer_.valid())
        return nullptr;
    layer->glRenderer_ = gl;
    UiLayer* raw = layer.get();
    gl->SetOverlayPass([raw](const gl::GlRenderer::EyeView& eye) { raw->Draw(eye); });
    return layer;
}

// Called once per eye; the last eye drawn leaves the layout that touches are tested against
// (the left eye's in the headset mode, as both start at the window's left edge).
void UiLayer::Draw(const gl::GlRenderer::EyeView& eye) {
    input_.Update();
    engine::Camera* camera = engine::Camera::main();
    const glm::ivec4 viewport = eye.viewport;
    // A zero height would divide by zero in the aspect ratio. Without a matrix only screen
    // canvases are drawn.
    if (!camera || viewport.w <= 0) {
        renderer_.Draw(viewport);
        return;
    }
    const float aspect = static_cast<float>(viewport.z) / static_cast<float>(viewport.w);
    engine::CameraView view = camera->View(aspect);
    view.position += view.Right() * eye.eyeOffset;
    const glm::mat4 worldToClip = view.ViewProjection();
    renderer_.Draw(viewport, &worldToClip);
}

} // namespace platform
