#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

class RectTransform;

// A vertical scroll view: the content (pinned to the top of the viewport, vertical anchors
// meeting) moves up and down under a finger, the mouse wheel, or code. Position 1 shows the top,
// 0 the bottom. A position set from code is applied at the next layout, after new content has
// been measured, so "scroll to the bottom" right after adding a line shows that line.
class ScrollRect : public Component, public PointerHandler, public LayoutController {
public:
    Weak<RectTransform> content;
    Weak<RectTransform> viewport;
    float scrollSensitivity = 40.0f; // canvas units per wheel step
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity kept after one second

    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);
    void ScrollToBottom() { SetVerticalNormalizedPosition(0.0f); }
    void ScrollToTop() { SetVerticalNormalizedPosition(1.0f); }
    // How far the content can move: its height beyond the viewport's, as of the last layout.
    float scrollRange() const { return range_; }
    float offset() const { return offset_; }

    void Update() override;
    void ArrangeChildren(RectTransform& self) override;
    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerCancel() override { dragging_ = false; }
    bool HandlesScroll() const override { return true; }
    void OnScroll(float amount) override;

private:
    float ViewportHeight(const RectTransform& self) const;
    void Clamp();
    void Apply();

    float offset_ = 0.0f;
    float range_ = 0.0f;
    float velocity_ = 0.0f;
    bool dragging_ = false;
    float pending_ = -1.0f;
};

} // namespace engine::ui
