#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiAction.h"

#include <string>

namespace engine::ui {

class Text;
class Image;
class RectTransform;

// A one-line text-entry field. Tapping it gives it keyboard focus (the platform then opens the
// on-screen keyboard or the IME); typed text goes in at the caret, text still being composed by
// an IME shows at the caret until it is committed. Return submits; losing focus ends the edit.
class InputField : public Selectable {
public:
    UiAction<const std::string&> onValueChanged;
    UiAction<const std::string&> onSubmit;
    UiAction<const std::string&> onEndEdit;
    Weak<Text> textComponent;
    Weak<Graphic> placeholder;
    Weak<Image> caret;
    // Code points; 0 means no limit.
    std::size_t characterLimit = 0;
    bool keepFocusAfterSubmit = false;

    const std::string& text() const { return text_; }
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    bool isFocused() const { return focused_; }
    std::size_t caretPosition() const { return caret_; }
    const std::u32string& composition() const { return composition_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnSelect() override;
    void OnDeselect() override;
    bool WantsTextInput() const override { return focused_ && IsInteractable(); }
    void OnKey(Key key) override;
    void OnTextInput(std::string_view utf8) override;
    void OnTextEditing(std::string_view composition, int cursor) override;
    std::optional<UiRect> TextInputArea() const override;

private:
    void Insert(std::u32string_view typed);
    void Erase(std::size_t from, std::size_t count);
    void Submit();
    void Changed();
    void Refresh();
    void PlaceCaret();
    void KeepCaretInView(RectTransform& textRect, float caretX);

    std::string text_;
    std::u32string codepoints_;
    std::u32string composition_;
    std::size_t caret_ = 0;
    int compositionCursor_ = 0;
    bool focused_ = false;
    double focusTime_ = 0.0;
    float scroll_ = 0.0f;
    std::optional<float> scrollBase_;
};

} // namespace engine::ui
