/*
 * Draws the player's view into a small off-screen texture and reads it back as an image. Draw and
 * Read are separate so that a caller can let frames pass between them, asking Finished in the
 * meantime, while Capture does both at once. They share one target, so a new Draw overwrites a
 * picture not yet read.
 */
#include "game/RestorePicture.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <memory>

namespace RestorePicture {
namespace {

std::shared_ptr<engine::RenderTexture>& Target() {
    static std::shared_ptr<engine::RenderTexture> target;
    return target;
}

} // namespace

bool Draw(engine::Camera* camera) {
    if (!engine::Renderer::Active() || !camera)
        return false;
    auto& target = Target();
    // Made on the first drawing and then reused for later pictures.
    if (!target) {
        target = std::make_shared<engine::RenderTexture>(width, height, depthBits);
        target->readBack = true;
    }
    // The camera is the player's own, so its target and far plane are put back after the extra
    // drawing.
    std::shared_ptr<engine::RenderTexture> previous = camera->targetTexture();
    const float far = camera->farClipPlane;
    // A picture this small shows nothing of the far land; leaving it out keeps the extra
    // drawing small.
    camera->farClipPlane = std::min(far, pictureDistance);
    camera->SetTargetTexture(target);
    camera->Render();
    camera->SetTargetTexture(previous);
    camera->farClipPlane = far;
    return true;
}

bool Finished() {
    engine::Renderer* renderer = engine::Renderer::Active();
    // Also true with no renderer or no target, so that a caller waiting on it does not wait for a
    // drawing that never comes.
    return !renderer || !Target() || renderer->DrawingFinished(*Target());
}

engine::Image Read() {
    engine::Renderer* renderer = engine::Renderer::Active();
    if (!renderer || !Target())
        return {};
    return renderer->ReadBack(Target().get());
}

engine::Image Capture(engine::Camera* camera) {
    return Draw(camera) ? Read() : engine::Image();
}

} // namespace RestorePicture
