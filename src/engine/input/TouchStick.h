#pragma once

#include "engine/core/Object.h"
#include "engine/input/TouchControl.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {

namespace ui {
class RectTransform;
}

// The movement stick: a thumb anywhere on the pad pushes the knob; the offset from the pad's
// centre, as a fraction of its radius, is reported on two axes (right and forward positive).
class TouchStick : public TouchControl {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    Weak<ui::RectTransform> knob;
    // Fraction of the radius in the middle that reads as zero, so a resting thumb does not drift.
    float deadZone = 0.12f;

    glm::vec2 value() const { return value_; }
    bool held() const { return pointer_ != kNone; }

    void Report(InputFrame& frame) override;
    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const ui::PointerEventData& event) override;
    void OnDrag(const ui::PointerEventData& event) override;
    void OnPointerUp(const ui::PointerEventData& event) override;
    void OnPointerCancel() override { Release(); }
    void OnDisable() override;

private:
    static constexpr int kNone = -1000;
    void Follow(const ui::PointerEventData& event);
    void Release();
    void MoveKnob();

    int pointer_ = kNone;
    glm::vec2 value_{0.0f};
    glm::vec2 offset_{0.0f}; // where the thumb is, before the dead zone
};

} // namespace engine
