#pragma once

#include <glm/glm.hpp>

namespace engine::ui {

class RectTransform;

// One finger or the mouse. Positions are screen pixels, y up.
struct PointerEventData {
    static constexpr int kMouse = -1;
    int pointerId = kMouse;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f}; // since the previous event of this pointer

    // The position in the widget's own space (through its canvas's scale).
    glm::vec2 LocalPosition(const RectTransform& rect) const;
    glm::vec2 CanvasDelta(const RectTransform& rect) const;
};

// Implemented by components that take touches. The event system finds the topmost graphic under
// the finger and hands the event to the first handler on it or its ancestors. A press stays with
// its handler until the finger lifts, wherever the finger goes; a click follows when the finger
// lifts over the same handler.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& /*event*/) {}
    virtual void OnPointerUp(const PointerEventData& /*event*/) {}
    virtual void OnPointerClick(const PointerEventData& /*event*/) {}
    // The press was taken away (a scroll view took the drag, or the widget went away).
    virtual void OnPointerCancel() {}
    // Handlers that follow a moving finger (sticks, sliders, scroll views) get every move.
    virtual bool HandlesDrag() const { return false; }
    virtual void OnBeginDrag(const PointerEventData& /*event*/) {}
    virtual void OnDrag(const PointerEventData& /*event*/) {}
    virtual bool HandlesScroll() const { return false; }
    virtual void OnScroll(float /*amount*/) {}
    // False while the handler should let touches pass as if it were not there.
    virtual bool AcceptsPointer() const { return true; }
};

} // namespace engine::ui
