#pragma once

#include "engine/input/Key.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>
#include <optional>
#include <string_view>

namespace engine {
class Component;
class GameObject;
} // namespace engine

namespace engine::ui {

class Selectable;
class PointerHandler;

// Routes touches, mouse clicks, keys and typed text to the widgets. Positions come in as the
// window reports them: pixels from the top-left corner, y down. Every finger is tracked on its
// own, so a thumb can hold the movement stick while the other presses jump.
class EventSystem {
public:
    static void SetScreenSize(glm::vec2 pixels);
    static glm::vec2 screenSize();
    // Lays out the screen canvases for the current screen size.
    static void UpdateLayout();

    // True when the position is over a widget that takes touches (so it is not a game touch).
    static bool PointerDown(int pointerId, glm::vec2 position);
    static void PointerMove(int pointerId, glm::vec2 position);
    static void PointerUp(int pointerId, glm::vec2 position);
    static void PointerCancel(int pointerId);
    static bool Scroll(glm::vec2 position, float amount);
    static bool IsPointerOverWidget(glm::vec2 position);
    static bool AnyPointerDown();
    static bool IsPointerDown(int pointerId);
    // The object whose graphic takes a touch at this position, null if none.
    static GameObject* HitTest(glm::vec2 position);

    static void SetSelected(Selectable* selectable);
    static Selectable* selected();
    // True while a text-entry field has keyboard focus: movement and look keys then type.
    static bool IsTextEntryFocused();
    static void KeyDown(Key key);
    static void TextInput(std::string_view utf8);
    static void TextEditing(std::string_view composition, int cursor);
    // The focused field's typing area in window pixels (y down), for the IME's candidates.
    static std::optional<UiRect> TextInputRect();

    // Drops every reference to a component that is going away.
    static void Forget(const Component* component);
    static void Reset();
};

} // namespace engine::ui
