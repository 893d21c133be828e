#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutController.h"

#include <glm/glm.hpp>

namespace engine::ui {

struct Padding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

// Places the active children in rows of equal cells from the top-left corner, inset by the
// padding. With a fixed column count the rows hold that many cells; otherwise as many as fit.
class GridLayoutGroup : public Component, public LayoutController {
public:
    enum class Constraint { Flexible, FixedColumnCount };

    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    Padding padding;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 1;
    // Sets the widget's height to hold every row (a scroll view's content); the widget's
    // vertical anchors must meet, as they do on content pinned to the top.
    bool fitHeight = false;

    int ColumnsFor(float width) const;
    void FitSize(RectTransform& self) override;
    void ArrangeChildren(RectTransform& self) override;
};

// Stacks the active children from the top, each as wide as the widget minus the padding. A child
// with a text on it is as tall as its text needs (chat lines); others keep their height, or fit
// their own content when they are lists or grids themselves.
class VerticalLayoutGroup : public Component, public LayoutController {
public:
    Padding padding;
    float spacing = 0.0f;
    bool fitHeight = false;

    void FitSize(RectTransform& self) override;
    void ArrangeChildren(RectTransform& self) override;
};

// The height a child takes in a vertical list of the given inner width.
float PreferredChildHeight(RectTransform& child, float width);

} // namespace engine::ui
