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
    if (!layer->renderer_.valid())
        return nullptr;
    layer->glRenderer_ = gl;
    UiLayer* raw = layer.get();
    gl->SetOverlayPass([raw](glm::ivec2 drawable) { raw->Draw(drawable); });
    return layer;
}

void UiLayer::Draw(glm::ivec2 drawable) {
    input_.Update();
    engine::Camera* camera = engine::Camera::main();
    if (!camera || drawable.y <= 0) {
        renderer_.Draw(drawable);
        return;
    }
    float aspect = static_cast<float>(drawable.x) / static_cast<float>(drawable.y);
    glm::mat4 worldToClip = camera->View(aspect).ViewProjection();
    renderer_.Draw(drawable, &worldToClip);
}

} // namespace platform
