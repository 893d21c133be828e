/*
 * Builds the frame that the grown-up screens have in common. Build nests a canvas, a backdrop, a
 * card and a title band, and hands back pointers so that the caller can hang its own widgets on
 * the card or the band. The two helpers create a plain button or label and then restyle it. A
 * screen comes out hidden, and the caller shows it by activating the panel.
 */
#include "game/parent/ParentLook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/Widgets.h"

namespace ui = engine::ui;

namespace ParentLook {

Screen Build(engine::Scene& scene, const std::string& name, int sortingOrder, glm::vec2 size,
             const std::string& title, glm::vec4 bandColour) {
    Screen built;
    built.canvas = &ui::CreateCanvas(name + " Canvas", scene);
    built.canvas->sortingOrder = sortingOrder;
    ui::Image& back = ui::CreatePanel(built.canvas->gameObject(), name, backdrop, false);
    ui::RectOf(back).Stretch();
    built.panel = &back.gameObject();
    ui::Image& face = ui::CreatePanel(*built.panel, "Card", card);
    ui::RectOf(face).Place({0.5f, 0.5f}, {0.0f, 0.0f}, size);
    built.card = &face.gameObject();
    ui::Image& band = ui::CreatePanel(*built.card, "Title Band", bandColour);
    // The width follows the card: a card 960 wide gets a band of 924.
    ui::RectOf(band).Place({0.5f, 1.0f}, {0.0f, -18.0f}, {size.x - 36.0f, 84.0f});
    built.band = &band.gameObject();
    ui::RectOf(Label(*built.band, "Title", title, 44.0f, white)).Stretch();
    // Only the panel is switched off. The canvas object stays active, so a component placed on it
    // still gets its updates while the screen is hidden.
    built.panel->SetActive(false);
    ui::ModalScreen::On(*built.panel);
    return built;
}

ui::Button& ColouredButton(engine::GameObject& parent, const std::string& name,
                           const std::string& label, glm::vec4 colour, glm::vec4 textInk,
                           float fontSize) {
    ui::Button& button = ui::CreateButton(parent, name, label);
    if (auto* background = button.gameObject().GetComponent<ui::Image>())
        background->color = colour;
    if (auto* caption = button.gameObject().GetComponentInChildren<ui::Text>(true)) {
        caption->color = textInk;
        caption->fontSize = fontSize;
    }
    return button;
}

ui::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                float fontSize, glm::vec4 colour) {
    ui::Text& label = ui::CreateText(parent, name, text, fontSize);
    label.color = colour;
    label.raycastTarget = false;
    return label;
}

} // namespace ParentLook
