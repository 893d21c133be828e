/*
 * Maps one finger's place on a round pad to two axes and moves a knob to match. Pointer events
 * lead to Follow or Release, which set value_ for Report and offset_ for MoveKnob.
 */
#include "engine/input/TouchStick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void TouchStick::Report(InputFrame& frame) {
    frame.AddAxis(horizontalAxis, value_.x);
    frame.AddAxis(verticalAxis, value_.y);
}

void TouchStick::OnPointerDown(const ui::PointerEventData& event) {
    if (pointer_ != kNone)
        return; // a second finger on the pad does not take it over
    pointer_ = event.pointerId;
    Follow(event);
}

void TouchStick::OnDrag(const ui::PointerEventData& event) {
    if (event.pointerId == pointer_)
        Follow(event);
}

void TouchStick::OnPointerUp(const ui::PointerEventData& event) {
    if (event.pointerId == pointer_)
        Release();
}

void TouchStick::OnDisable() {
    Release();
    ui::EventSystem::Forget(this);
}

void TouchStick::Follow(const ui::PointerEventData& event) {
    auto* rect = gameObject().GetComponent<ui::RectTransform>();
    if (!rect)
        return;
    // Half the shorter side, kept at 1 or more so that the division below is safe for an empty
    // rectangle.
    float radius = std::max(1.0f, std::min(rect->rect().width(), rect->rect().height()) * 0.5f);
    glm::vec2 offset = (event.LocalPosition(*rect) - rect->rect().center()) / radius;
    float length = glm::length(offset);
    if (length > 1.0f)
        offset /= length;
    length = std::min(length, 1.0f);
    offset_ = offset;
    // Rescaled so that output starts from zero at the dead zone's edge and reaches 1 at the rim.
    // With deadZone 0.12, a length of 0.56 gives 0.44 / 0.88 = 0.5.
    value_ = length <= deadZone ? glm::vec2(0.0f)
                                : offset / length * ((length - deadZone) / (1.0f - deadZone));
    MoveKnob();
}

void TouchStick::Release() {
    pointer_ = kNone;
    value_ = offset_ = glm::vec2(0.0f);
    MoveKnob();
}

void TouchStick::MoveKnob() {
    ui::RectTransform* handle = knob.get();
    auto* rect = gameObject().GetComponent<ui::RectTransform>();
    if (!handle || !rect)
        return;
    float radius = std::min(rect->rect().width(), rect->rect().height()) * 0.5f;
    // Lets the knob overhang the rim by a quarter of its size: a 240 pad and a 110 knob give 120 -
    // 27.5 = 92.5.
    float travel =
        std::max(0.0f, radius - std::min(handle->sizeDelta.x, handle->sizeDelta.y) * 0.25f);
    handle->anchoredPosition = offset_ * travel;
}

} // namespace engine
