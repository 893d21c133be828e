#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiAction.h"

namespace engine::ui {

class RectTransform;

// A value between minValue and maxValue set by dragging along the slider from left to right.
// The fill widget stretches from the left to the value and the handle sits on it.
class Slider : public Selectable {
public:
    UiAction<float> onValueChanged;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Weak<RectTransform> fillRect;
    Weak<RectTransform> handleRect;

    float value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

    void OnEnable() override;
    void OnPointerDown(const PointerEventData& event) override;
    bool HandlesDrag() const override { return true; }
    void OnDrag(const PointerEventData& event) override;

private:
    void Set(float value, bool notify);
    void SetFromPointer(const PointerEventData& event);
    void UpdateVisuals();

    float value_ = 0.0f;
};

} // namespace engine::ui
