/*
 * Adds up finger travel between polls and hands it out as two look axes. Report resets the sum, so
 * each stretch of travel counts once.
 */
#include "engine/input/TouchLookPad.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void TouchLookPad::OnEnable() {
    Input::MarkUnbounded(horizontalAxis);
    Input::MarkUnbounded(verticalAxis);
}

void TouchLookPad::OnDisable() {
    pointer_ = kNone;
    moved_ = glm::vec2(0.0f);
    ui::EventSystem::Forget(this);
}

void TouchLookPad::Report(InputFrame& frame) {
    // With sensitivity 0.12, a drag of 10 canvas units to the right reports 1.2.
    frame.AddAxis(horizontalAxis, moved_.x * sensitivity);
    frame.AddAxis(verticalAxis, moved_.y * sensitivity);
    moved_ = glm::vec2(0.0f);
}

void TouchLookPad::OnPointerDown(const ui::PointerEventData& event) {
    if (pointer_ == kNone)
        pointer_ = event.pointerId;
}

void TouchLookPad::OnDrag(const ui::PointerEventData& event) {
    auto* rect = gameObject().GetComponent<ui::RectTransform>();
    if (event.pointerId == pointer_ && rect)
        moved_ += event.CanvasDelta(*rect);
}

// Leaves moved_ alone, so travel just before the lift still reaches the next Report.
void TouchLookPad::OnPointerUp(const ui::PointerEventData& event) {
    if (event.pointerId == pointer_)
        pointer_ = kNone;
}

} // namespace engine
