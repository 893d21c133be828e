#pragma once

#include "engine/core/Object.h"
#include "engine/input/TouchControl.h"
#include "engine/ui/Graphic.h"

#include <set>
#include <string>
#include <vector>

namespace engine {

// An on-screen button bound to a name. A plain button holds its name while any finger is on
// it. A toggle button switches its name on at one tap and off at the next; its state is the
// code-held state of engine::Input, so game code that switches it (Input::SetButton or
// SetToggled) and the keyboard's toggle key all act on the same switch, and switching it off
// reports the name's release at the next poll.
class TouchButton : public TouchControl {
public:
    std::string buttonName;
    bool isToggle = false;
    Weak<ui::Graphic> targetGraphic;
    glm::vec4 normalTint{1.0f};
    // Warm and nearly solid while pressed or on: the alpha above 1 lifts the see-through disc.
    glm::vec4 activeTint{1.0f, 0.78f, 0.25f, 2.5f};

    // A finger is on the button now (for toggles too).
    bool pressed() const { return !pointers_.empty(); }
    bool toggled() const;
    void SetToggled(bool on);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Report(InputFrame& frame) override;
    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const ui::PointerEventData& event) override;
    void OnPointerUp(const ui::PointerEventData& event) override;
    void OnPointerCancel() override;

    // Whether any enabled touch button of this name has a finger on it.
    static bool AnyPressed(std::string_view name);

private:
    void ShowState();
    std::set<int> pointers_;
    bool tappedSinceReport_ = false;
};

} // namespace engine
