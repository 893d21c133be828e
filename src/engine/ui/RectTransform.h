#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

#include <array>
#include <glm/glm.hpp>

namespace engine::ui {

class Canvas;

// The rectangle of a widget, placed inside its parent's rectangle. Anchors are fractions of the
// parent rectangle (min and max; equal anchors pin a point, different ones stretch); the pivot is
// the fraction of the own rectangle that sits at the anchored position. Canvas units, y up. The
// layout pass writes the result into the object's local position, so the transform's rotation
// and local scale apply to the widget and its children as to any scene object.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    // Size beyond the span of the anchors (the whole size when the anchors meet).
    glm::vec2 sizeDelta{100.0f};

    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent rectangle, inset by the given margins (left, bottom, right, top).
    void Stretch(glm::vec4 insets = glm::vec4(0.0f));
    // Pins the widget at an anchor point of the parent with its pivot there.
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

    // The rectangle in the widget's own space (origin at the pivot), as of the last layout.
    const UiRect& rect() const { return rect_; }
    // Computes the rectangle inside the parent's rectangle and moves the transform to match.
    void ApplyLayout(const UiRect& parentRect);
    // Used by the canvas for its own root rectangle.
    void SetRect(const UiRect& rect) { rect_ = rect; }

    // From this widget's space to its canvas's space (the canvas's own transform left out).
    glm::mat4 LocalToCanvas() const;
    // Corners in canvas space: bottom-left, bottom-right, top-right, top-left.
    std::array<glm::vec2, 4> CanvasCorners() const;
    bool ContainsCanvasPoint(glm::vec2 point) const;
    // A canvas point in this widget's own space.
    glm::vec2 CanvasToLocal(glm::vec2 point) const;

    Canvas* canvas() const;

private:
    UiRect rect_{glm::vec2(-50.0f), glm::vec2(100.0f)};
};

} // namespace engine::ui
