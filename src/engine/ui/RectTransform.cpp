/*
 * Resolves anchors, pivot and size into a rectangle around the pivot plus a local position, and
 * maps points between widget and canvas space. ApplyLayout needs the parent's finished rectangle,
 * so parents go first. The corner and hit tests read the stored rectangle and the current
 * transforms.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void RectTransform::Stretch(glm::vec4 insets) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    pivot = glm::vec2(0.5f);
    sizeDelta = glm::vec2(-(insets.x + insets.z), -(insets.y + insets.w));
    // Uneven insets move the centre: left 10 and right 30 in a parent 200 wide give width 160 and
    // a shift of -10, covering 10 to 170.
    anchoredPosition = glm::vec2((insets.x - insets.z) * 0.5f, (insets.y - insets.w) * 0.5f);
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::ApplyLayout(const UiRect& parentRect) {
    glm::vec2 low = parentRect.min + parentRect.size * anchorMin;
    glm::vec2 high = parentRect.min + parentRect.size * anchorMax;
    // Insets larger than the parent would give a negative size, so it stops at zero.
    glm::vec2 size = glm::max(high - low + sizeDelta, glm::vec2(0.0f));
    // The pivot fraction is taken of the anchor span, not of the widget's own size; with meeting
    // anchors the span is zero and the pivot drops out here.
    glm::vec2 pivotPosition = low + (high - low) * pivot + anchoredPosition;
    rect_ = UiRect{-size * pivot, size};
    // Layout computes only x and y, so the existing depth is carried over.
    float depth = transform().localPosition().z;
    transform().SetLocalPosition(glm::vec3(pivotPosition, depth));
}

glm::mat4 RectTransform::LocalToCanvas() const {
    glm::mat4 matrix(1.0f);
    for (const GameObject* object = &gameObject(); object; object = object->parent()) {
        if (object->GetComponent<Canvas>())
            break;
        // The parent's matrix goes on the left so that it applies after the child's.
        matrix = object->transform().localMatrix() * matrix;
    }
    return matrix;
}

std::array<glm::vec2, 4> RectTransform::CanvasCorners() const {
    glm::mat4 matrix = LocalToCanvas();
    glm::vec2 low = rect_.min, high = rect_.max();
    auto map = [&](glm::vec2 p) {
        return glm::vec2(matrix * glm::vec4(p, 0.0f, 1.0f));
    };
    return {map(low), map({high.x, low.y}), map(high), map({low.x, high.y})};
}

glm::vec2 RectTransform::CanvasToLocal(glm::vec2 point) const {
    glm::mat4 inverse = glm::inverse(LocalToCanvas());
    return glm::vec2(inverse * glm::vec4(point, 0.0f, 1.0f));
}

bool RectTransform::ContainsCanvasPoint(glm::vec2 point) const {
    return rect_.Contains(CanvasToLocal(point));
}

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

} // namespace engine::ui
