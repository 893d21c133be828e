#pragma once

#include "engine/input/TouchControl.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {

// The look area: dragging a finger over it reports how far it moved since the last poll on the
// look axes (right and up positive), like a mouse.
class TouchLookPad : public TouchControl {
public:
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    // Axis units per canvas unit of finger travel.
    float sensitivity = 0.12f;

    bool held() const { return pointer_ != kNone; }

    void OnEnable() override;
    void OnDisable() override;
    void Report(InputFrame& frame) override;
    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const ui::PointerEventData& event) override;
    void OnDrag(const ui::PointerEventData& event) override;
    void OnPointerUp(const ui::PointerEventData& event) override;
    void OnPointerCancel() override { pointer_ = kNone; }

private:
    static constexpr int kNone = -1000;
    int pointer_ = kNone;
    glm::vec2 moved_{0.0f};
};

} // namespace engine
