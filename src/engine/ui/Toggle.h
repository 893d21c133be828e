#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiAction.h"

namespace engine::ui {

class ToggleGroup;

// An on/off switch. Its graphic (a check mark) is drawn only while it is on. In a group, at most
// one toggle is on; unless the group allows switching off, tapping the one that is on keeps it on.
class Toggle : public Selectable {
public:
    UiAction<bool> onValueChanged;
    Weak<Graphic> graphic;

    bool isOn() const { return isOn_; }
    // Runs the value-changed actions when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* group);
    ToggleGroup* group() const { return group_.get(); }

    void OnEnable() override;
    void OnDestroy() override;
    void OnPointerClick(const PointerEventData& event) override;
    // Taps the toggle from code (an input script, a test), as a finger would.
    void Press();

private:
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Weak<ToggleGroup> group_;
};

} // namespace engine::ui
