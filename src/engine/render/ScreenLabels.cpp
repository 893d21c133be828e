/*
 * Queues labels in submission order for the renderer, dropping them when none is active.
 */
#include "engine/render/ScreenLabels.h"

#include "engine/render/Renderer.h"

namespace engine {

void ScreenLabels::Draw(ScreenLabel label) {
    if (Renderer::Active() == nullptr)
        return;
    queue().push_back(std::move(label));
}

} // namespace engine
