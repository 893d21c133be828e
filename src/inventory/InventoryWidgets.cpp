/*
 * Creates labels, backgrounds and buttons through the engine's UI calls and sets colour, size and
 * touch behaviour in the same step. Each builder returns a reference to the widget, so the caller
 * can go on to place it or fill it.
 */
#include "inventory/InventoryWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/WidgetTheme.h"
#include "engine/ui/Widgets.h"

namespace InventoryWidgets {

engine::ui::Text& Label(engine::GameObject& parent, const char* name, std::string text,
                        float fontSize, glm::vec4 colour, engine::TextAnchor anchor) {
    engine::ui::Text& label =
        engine::ui::CreateText(parent, name, std::move(text), fontSize, anchor);
    label.color = colour;
    label.raycastTarget = false;
    return label;
}

engine::ui::Image& RoundedBackground(engine::GameObject& object, glm::vec4 colour,
                                     float cornerScale) {
    auto& background = object.AddComponent<engine::ui::Image>();
    // Sliced drawing keeps the sprite's rounded corners from stretching with the object's size;
    // cornerScale adjusts the slices.
    background.sprite = engine::ui::WidgetTheme::Rounded();
    background.type = engine::ui::Image::Type::Sliced;
    background.sliceScale = cornerScale;
    background.color = colour;
    return background;
}

engine::ui::Button& ColouredButton(engine::GameObject& parent, const char* name, const char* label,
                                   glm::vec4 colour, float fontSize) {
    engine::ui::Button& button = engine::ui::CreateButton(parent, name, label);
    // Relies on CreateButton putting an Image on the button's own object and a Text beneath it.
    button.gameObject().GetComponent<engine::ui::Image>()->color = colour;
    auto* caption = button.gameObject().GetComponentInChildren<engine::ui::Text>();
    caption->color = glm::vec4(1.0f);
    caption->fontSize = fontSize;
    return button;
}

} // namespace InventoryWidgets
