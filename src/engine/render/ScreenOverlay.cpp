/*
 * Keeps labels and images in one queue, so their submission order holds across both kinds, and
 * drops items while no renderer is active.
 */
#include "engine/render/ScreenOverlay.h"

#include "engine/render/Renderer.h"

namespace engine {

std::vector<OverlayItem>& ScreenOverlay::queue() {
    static std::vector<OverlayItem> items;
    return items;
}

void ScreenOverlay::Label(ScreenLabel label) {
    if (Renderer::Active() != nullptr)
        queue().push_back(std::move(label));
}

void ScreenOverlay::Image(ScreenImage image) {
    if (Renderer::Active() != nullptr)
        queue().push_back(std::move(image));
}

} // namespace engine
