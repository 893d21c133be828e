/*
 * Keeps a number within two limits and shows it through the anchors of the fill and handle. A
 * pointer position becomes a fraction of the width, then a value, and every change of value ends
 * in Set, which limits, stores, redraws and finally notifies. New anchors become visible
 * rectangles at the next layout.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero below.
    if (maxValue == minValue)
        return 0.0f;
    return (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float fraction) {
    // Reversed limits work too: from 10 to 0, fraction 0.25 gives 7.5.
    SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::Set(float value, bool notify) {
    // std::clamp requires its lower bound not to exceed the upper one, so the limits are sorted
    // first.
    float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    float clamped = std::clamp(value, low, high);
    if (wholeNumbers)
        clamped = std::round(clamped);
    // Compared after rounding, so a drag that stays within the same whole number notifies nobody.
    // The value and visuals are updated before the callback, which therefore sees the new state.
    bool changed = clamped != value_;
    value_ = clamped;
    UpdateVisuals();
    if (changed && notify)
        onValueChanged.Invoke(value_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (IsInteractable())
        SetFromPointer(event);
}

void Slider::OnDrag(const PointerEventData& event) {
    if (IsInteractable())
        SetFromPointer(event);
}

void Slider::SetFromPointer(const PointerEventData& event) {
    RectTransform* rect = gameObject().GetComponent<RectTransform>();
    if (!rect || rect->rect().width() <= 0.0f)
        return;
    glm::vec2 local = event.LocalPosition(*rect);
    // Local x starts at the pivot, so the left edge is subtracted: with a centred pivot and width
    // 200, x = 50 gives (50 + 100) / 200 = 0.75.
    SetNormalizedValue((local.x - rect->rect().min.x) / rect->rect().width());
}

void Slider::UpdateVisuals() {
    // Clamped again because the limits are public and may have changed since Set last limited the
    // value.
    float fraction = std::clamp(normalizedValue(), 0.0f, 1.0f);
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin = {0.0f, 0.0f};
        fill->anchorMax = {fraction, 1.0f};
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin = {fraction, 0.0f};
        handle->anchorMax = {fraction, 1.0f};
    }
}

} // namespace engine::ui
