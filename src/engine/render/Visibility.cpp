/*
 * Tests one mesh's world box against the frustum of each camera that is enabled and draws its
 * layer, stopping at the first hit. AspectOf supplies the view's shape without a frame being
 * drawn.
 */
#include "engine/render/Visibility.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

float AspectOf(const Camera& camera) {
    const float width = camera.rect.z, height = camera.rect.w;
    // A target texture sets the aspect by its own size, and the camera's rect is not applied.
    if (const auto& target = camera.targetTexture())
        return static_cast<float>(target->width()) / static_cast<float>(target->height());
    float screen = 16.0f / 9.0f;
    if (const Renderer* renderer = Renderer::Active(); renderer && renderer->height() > 0)
        screen = static_cast<float>(renderer->width()) / static_cast<float>(renderer->height());
    // The rect scales the screen's aspect: half the width at full height turns 16:9 into 8:9. A
    // rect without height leaves the screen's aspect as it is.
    return height > 0.0f ? screen * width / height : screen;
}

} // namespace

bool IsVisibleToAnyCamera(const MeshRenderer& renderer) {
    if (!renderer.isActiveAndEnabled())
        return false;
    const MeshFilter* filter = renderer.filter();
    if (!filter || !filter->sharedMesh())
        return false;
    const Bounds world =
        filter->sharedMesh()->bounds().Transformed(renderer.transform().localToWorldMatrix());
    const int layer = renderer.gameObject().layer();
    for (const Camera* camera : RenderRegistry<Camera>::All()) {
        if (!camera->isActiveAndEnabled() || !(camera->cullingMask & (1 << layer)))
            continue;
        if (Frustum(camera->View(AspectOf(*camera)).ViewProjection()).Intersects(world))
            return true;
    }
    return false;
}

} // namespace engine
