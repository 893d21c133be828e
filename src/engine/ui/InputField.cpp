/*
 * Keeps a line of text as code points, edits it at a caret and mirrors it into a text widget. Keys
 * and typed text change the code points, then Changed re-encodes them, redraws and notifies
 * listeners, in that order. Text still being composed is held apart and only mixed into the
 * display. LateUpdate places the caret again each frame so that it blinks and follows layout.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void InputField::SetText(const std::string& text) {
    std::string before = text_;
    SetTextWithoutNotify(text);
    // Compared after the character limit has been applied, so text that is cut back to the old
    // value notifies nobody.
    if (text_ != before)
        onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    codepoints_ = DecodeUtf8(text);
    if (characterLimit > 0 && codepoints_.size() > characterLimit)
        codepoints_.resize(characterLimit);
    text_ = EncodeUtf8(codepoints_);
    composition_.clear();
    caret_ = codepoints_.size();
    Refresh();
}

void InputField::ActivateInputField() {
    if (!IsInteractable())
        return;
    // Activating a field that already has focus keeps the caret where it is.
    if (!focused_) {
        focused_ = true;
        caret_ = codepoints_.size();
        focusTime_ = Time::unscaledTime();
    }
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_)
        return;
    // Focus is cleared before onEndEdit runs, so a listener that deactivates the field again
    // returns at once and the event fires once per edit. Unfinished composition is dropped, not
    // committed.
    focused_ = false;
    composition_.clear();
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Refresh();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnSelect() {
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnKey(Key key) {
    if (!WantsTextInput() || !composition_.empty())
        return; // keys go to the IME while it composes
    switch (key) {
    case Key::Backspace:
        if (caret_ > 0) {
            // Erases before the caret, then steps it back before Changed, which draws with the new
            // position.
            Erase(caret_ - 1, 1);
            --caret_;
            Changed();
        }
        break;
    case Key::Delete:
        if (caret_ < codepoints_.size()) {
            Erase(caret_, 1);
            Changed();
        }
        break;
    case Key::Left:
        caret_ = caret_ > 0 ? caret_ - 1 : 0;
        break;
    case Key::Right:
        caret_ = std::min(caret_ + 1, codepoints_.size());
        break;
    case Key::Home:
        caret_ = 0;
        break;
    case Key::End:
        caret_ = codepoints_.size();
        break;
    case Key::Return:
        Submit();
        // Submit does its own refresh if it ends the edit, so the shared steps below are skipped.
        return;
    default:
        return;
    }
    // Restarts the blink so the caret stays visible while it is being moved.
    focusTime_ = Time::unscaledTime();
    Refresh();
}

void InputField::OnTextInput(std::string_view utf8) {
    if (!WantsTextInput())
        return;
    // Committed text replaces what was being composed, so the composition goes first or both would
    // show.
    composition_.clear();
    std::u32string typed;
    for (char32_t c : DecodeUtf8(utf8))
        if (c >= 0x20 && c != 0x7F)
            typed.push_back(c);
    Insert(typed);
}

void InputField::OnTextEditing(std::string_view composition, int cursor) {
    if (!WantsTextInput())
        return;
    composition_ = DecodeUtf8(composition);
    compositionCursor_ = std::clamp(cursor, 0, static_cast<int>(composition_.size()));
    Refresh();
}

std::optional<UiRect> InputField::TextInputArea() const {
    RectTransform* rect = gameObject().GetComponent<RectTransform>();
    if (!rect)
        return std::nullopt;
    auto corners = rect->CanvasCorners();
    // Takes the box around all four corners, so a rotated field still yields an upright area.
    glm::vec2 low = corners[0], high = corners[0];
    for (glm::vec2 corner : corners) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    return UiRect{low, high - low};
}

void InputField::Insert(std::u32string_view typed) {
    // With a limit of 10 and 8 present, 5 typed characters leave room for 2. Text already at or
    // over the limit gives 0 rather than wrapping below zero.
    std::size_t room = characterLimit == 0                   ? typed.size()
                       : characterLimit > codepoints_.size() ? characterLimit - codepoints_.size()
                                                             : 0;
    std::u32string_view kept = typed.substr(0, std::min(room, typed.size()));
    if (kept.empty()) {
        // Nothing was added, but the display may still show a composition that was just cleared.
        Refresh();
        return;
    }
    codepoints_.insert(caret_, kept);
    caret_ += kept.size();
    Changed();
}

void InputField::Erase(std::size_t from, std::size_t count) {
    codepoints_.erase(from, count);
}

void InputField::Submit() {
    // Listeners get a copy, because one that clears the field would otherwise change the string it
    // is reading.
    std::string submitted = text_;
    onSubmit.Invoke(submitted);
    if (!keepFocusAfterSubmit)
        DeactivateInputField();
}

void InputField::Changed() {
    text_ = EncodeUtf8(codepoints_);
    focusTime_ = Time::unscaledTime();
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::Refresh() {
    caret_ = std::min(caret_, codepoints_.size());
    if (Text* shown = textComponent.get()) {
        std::u32string display = codepoints_;
        // Only the display gets the composition: "ab" with the caret at 1 and "xy" being composed
        // shows "axyb", while text_ stays "ab".
        display.insert(caret_, composition_);
        shown->text = EncodeUtf8(display);
    }
    if (Graphic* hint = placeholder.get())
        hint->SetEnabled(codepoints_.empty() && composition_.empty());
    PlaceCaret();
}

void InputField::LateUpdate() {
    PlaceCaret();
}

void InputField::PlaceCaret() {
    Image* mark = caret.get();
    if (!mark)
        return;
    // The caret blinks at 1 Hz and stays lit for a moment after each change.
    double since = Time::unscaledTime() - focusTime_;
    // Lit for the first half of each second since the last change: on at 0.3, off at 0.7, on again
    // at 1.2.
    bool lit = std::fmod(since, 1.0) < 0.5;
    mark->SetEnabled(focused_ && lit);
    Text* shown = textComponent.get();
    RectTransform* caretRect = mark->gameObject().GetComponent<RectTransform>();
    RectTransform* textRect = shown ? shown->gameObject().GetComponent<RectTransform>() : nullptr;
    // The position below is relative to the text's rectangle, so it only holds for a caret that is
    // a direct child of the text.
    if (!shown || !caretRect || !textRect || mark->gameObject().parent() != &shown->gameObject())
        return;
    std::size_t index = caret_ + static_cast<std::size_t>(compositionCursor_);
    if (composition_.empty())
        index = caret_;
    glm::vec2 local = shown->CaretLocalPosition(index);
    caretRect->anchorMin = caretRect->anchorMax = glm::vec2(0.0f);
    caretRect->pivot = {0.0f, 1.0f};
    // Both anchors sit at the text's lower-left corner, so the offset is measured from there to
    // the caret's top-left pivot.
    caretRect->anchoredPosition = local - textRect->rect().min;
    caretRect->sizeDelta = {std::max(2.0f, shown->fontSize * 0.08f), shown->CaretHeight()};
    KeepCaretInView(*textRect, local.x - textRect->rect().min.x);
}

void InputField::KeepCaretInView(RectTransform& textRect, float caretX) {
    // A line longer than the field slides left so the caret stays in sight; the field's mask
    // hides what slides out.
    if (!scrollBase_)
        scrollBase_ = textRect.anchoredPosition.x;
    float width = textRect.rect().width();
    // Scrolls only as far as needed: in a field 200 wide, a caret at 230 gives a scroll of 30, and
    // moving it back to 10 then lowers the scroll to 10.
    if (caretX - scroll_ > width)
        scroll_ = caretX - width;
    if (caretX - scroll_ < 0.0f)
        scroll_ = caretX;
    textRect.anchoredPosition.x = *scrollBase_ - scroll_;
}

} // namespace engine::ui
