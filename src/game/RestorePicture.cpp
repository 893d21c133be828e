#include "game/RestorePicture.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace RestorePicture {

engine::Image Capture(engine::Camera* camera) {
    engine::Renderer* renderer = engine::Renderer::Active();
    if (!renderer || !camera)
        return {};
    static std::shared_ptr<engine::RenderTexture> target;
    if (!target)
        target = std::make_shared<engine::RenderTexture>(width, height, 24);
    std::shared_ptr<engine::RenderTexture> previous = camera->targetTexture();
    camera->SetTargetTexture(target);
    camera->Render();
    camera->SetTargetTexture(previous);
    return renderer->ReadBack(target.get());
}

} // namespace RestorePicture
