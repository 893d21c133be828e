#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/Key.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiRect.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine::ui {

// A widget a child can press (button, toggle, slider, text field). Its target graphic is
// tinted while pressed and when the widget cannot be used.
class Selectable : public Component, public PointerHandler {
public:
    struct ColorTint {
        glm::vec4 normal{1.0f};
        glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
        glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    ColorTint colors;
    Weak<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }
    bool pressed() const { return pressed_; }
    void SetTargetGraphic(Graphic* graphic);

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerCancel() override;
    bool AcceptsPointer() const override { return IsInteractable(); }

    // Keyboard focus, given by the event system.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    // Text entry while selected (text fields).
    virtual bool WantsTextInput() const { return false; }
    virtual void OnKey(Key /*key*/) {}
    virtual void OnTextInput(std::string_view /*utf8*/) {}
    virtual void OnTextEditing(std::string_view /*composition*/, int /*cursor*/) {}
    // Where the typing happens, in canvas space, for the placement of the IME's candidates.
    virtual std::optional<UiRect> TextInputArea() const { return std::nullopt; }

    // Every enabled selectable on an active object.
    static const std::vector<Selectable*>& All();

protected:
    void ApplyTint();

private:
    bool interactable_ = true;
    bool pressed_ = false;
};

} // namespace engine::ui
