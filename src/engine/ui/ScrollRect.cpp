/*
 * Scrolls by writing offset_ into the content's anchored y: 0 shows the top and range_ the bottom.
 * Drags, the wheel and inertia change offset_, then call Clamp before Apply so the content never
 * receives a position outside the range. ArrangeChildren measures the range again and turns a
 * pending position into an offset.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float ScrollRect::verticalNormalizedPosition() const {
    // A value of zero or more means a position is still waiting for layout; it is reported at once
    // so readers see what was just set.
    if (pending_ >= 0.0f)
        return pending_;
    return range_ <= 0.0f ? 1.0f : 1.0f - offset_ / range_;
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    pending_ = std::clamp(position, 0.0f, 1.0f);
    velocity_ = 0.0f;
}

float ScrollRect::ViewportHeight(const RectTransform& self) const {
    const RectTransform* view = viewport.get();
    if (!view || view == &self)
        return self.rect().height();
    // The viewport is laid out after this call: work its height out from its anchors.
    float span = self.rect().height() * (view->anchorMax.y - view->anchorMin.y);
    return std::max(0.0f, span + view->sizeDelta.y);
}

void ScrollRect::ArrangeChildren(RectTransform& self) {
    RectTransform* moved = content.get();
    if (!moved)
        return;
    // The content is fitted first because the range below depends on its new height.
    for (LayoutController* controller : moved->gameObject().GetComponents<LayoutController>())
        controller->FitSize(*moved);
    range_ = std::max(0.0f, moved->sizeDelta.y - ViewportHeight(self));
    if (pending_ >= 0.0f) {
        // Position and offset run in opposite directions: position 0.25 with a range of 600 gives
        // offset 450.
        offset_ = (1.0f - pending_) * range_;
        pending_ = -1.0f;
    }
    // Needed even without a pending position, since shorter content may have reduced the range
    // below the current offset.
    Clamp();
    Apply();
}

void ScrollRect::Update() {
    if (dragging_ || velocity_ == 0.0f)
        return;
    float dt = Time::unscaledDeltaTime();
    offset_ += velocity_ * dt;
    // Raising the rate to dt makes the decay independent of frame rate: two half-second steps keep
    // the same 0.135 as one full second.
    velocity_ *= std::pow(decelerationRate, dt);
    // Exponential decay never quite reaches zero, so slow motion is cut off here and Update can
    // return early.
    if (std::abs(velocity_) < 1.0f)
        velocity_ = 0.0f;
    Clamp();
    Apply();
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    dragging_ = true;
    velocity_ = 0.0f;
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    RectTransform* self = gameObject().GetComponent<RectTransform>();
    if (!self)
        return;
    float step = event.CanvasDelta(*self).y;
    offset_ += step;
    // The lower bound avoids division by zero and limits the speed after very short frames: a step
    // of 5 gives at most 600 units per second.
    float dt = std::max(Time::unscaledDeltaTime(), 1.0f / 120.0f);
    if (inertia)
        velocity_ = step / dt;
    Clamp();
    Apply();
}

void ScrollRect::OnPointerUp(const PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(float amount) {
    offset_ -= amount * scrollSensitivity;
    velocity_ = 0.0f;
    Clamp();
    Apply();
}

void ScrollRect::Clamp() {
    float clamped = std::clamp(offset_, 0.0f, range_);
    // Reaching either end stops the inertia.
    if (clamped != offset_)
        velocity_ = 0.0f;
    offset_ = clamped;
}

void ScrollRect::Apply() {
    if (RectTransform* moved = content.get())
        moved->anchoredPosition.y = offset_;
}

} // namespace engine::ui
