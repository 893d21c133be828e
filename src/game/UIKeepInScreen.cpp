#include "game/UIKeepInScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace {

// Pins the lower corner into [0, limit]; a rectangle larger than the screen keeps its lower
// left corner on the screen.
float KeepIn(float low, float limit) {
    return std::max(0.0f, std::min(low, limit));
}

} // namespace

void UIKeepInScreen::LateUpdate() {
    auto* rect = gameObject().GetComponent<engine::ui::RectTransform>();
    engine::ui::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas || canvas->renderMode != engine::ui::Canvas::RenderMode::ScreenSpace)
        return;
    auto corners = rect->CanvasCorners();
    glm::vec2 low = corners[0], high = corners[0];
    for (glm::vec2 corner : corners) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    glm::vec2 limit = canvas->size() - (high - low);
    glm::vec2 offset = glm::vec2(KeepIn(low.x, limit.x), KeepIn(low.y, limit.y)) - low;
    if (offset == glm::vec2(0.0f))
        return;
    // The offset is in canvas units; the widget's position is in its parent's space.
    glm::vec2 local = offset;
    if (auto* parentRect = gameObject().parent()
                               ? gameObject().parent()->GetComponent<engine::ui::RectTransform>()
                               : nullptr)
        local = parentRect->CanvasToLocal(offset) - parentRect->CanvasToLocal(glm::vec2(0.0f));
    rect->anchoredPosition += local;
    // Moved now as well, so the next frame measures from here even before the next layout.
    engine::Transform& moved = transform();
    moved.SetLocalPosition(moved.localPosition() + glm::vec3(local, 0.0f));
}
