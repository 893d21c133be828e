#pragma once

namespace engine::ui {

class RectTransform;

// A component that arranges the children of its widget (grids, lists) or moves a descendant
// (scroll views). The layout pass asks it after the widget's own rectangle is known and before
// the children are laid out.
class LayoutController {
public:
    virtual ~LayoutController() = default;
    // Called before the widget's own rectangle is computed: a group that fits its content
    // sets the widget's size here.
    virtual void FitSize(RectTransform& /*self*/) {}
    virtual void ArrangeChildren(RectTransform& self) = 0;
};

} // namespace engine::ui
