/*
 * Gives every graphic a rect transform when it wakes, which rectTransform() relies on, and maps
 * rectangles into canvas space for the quads.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <cassert>

namespace engine::ui {

void Graphic::Awake() {
    if (!gameObject().GetComponent<RectTransform>())
        gameObject().AddComponent<RectTransform>();
}

RectTransform& Graphic::rectTransform() const {
    RectTransform* rect = gameObject().GetComponent<RectTransform>();
    assert(rect && "a graphic needs a rect transform");
    return *rect;
}

std::array<glm::vec2, 4> MapRect(const glm::mat4& toCanvas, glm::vec2 low, glm::vec2 high) {
    auto map = [&](glm::vec2 p) {
        return glm::vec2(toCanvas * glm::vec4(p, 0.0f, 1.0f));
    };
    // Corner order is low-left, low-right, high-right, high-left, before the matrix is applied.
    return {map(low), map({high.x, low.y}), map(high), map({low.x, high.y})};
}

} // namespace engine::ui
