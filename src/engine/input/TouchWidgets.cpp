/*
 * Builds ready-made touch controls as widgets under a given parent. Each builder creates a panel,
 * sizes it, adds the matching control component to the panel's own object and returns that
 * component, so the caller can go on to place or bind it. The stick and the button share a round
 * base from Disc.
 */
#include "engine/input/TouchWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/WidgetTheme.h"
#include "engine/ui/Widgets.h"

namespace engine {
namespace {

ui::Image& Disc(GameObject& parent, std::string name, glm::vec4 color) {
    ui::Image& image = ui::CreatePanel(parent, std::move(name), color, false);
    image.sprite = ui::WidgetTheme::Disc();
    return image;
}

} // namespace

TouchStick& CreateTouchStick(GameObject& parent, std::string name) {
    const ui::WidgetTheme& theme = ui::WidgetTheme::Default();
    ui::Image& pad = Disc(parent, std::move(name), theme.touchControl);
    ui::RectOf(pad).sizeDelta = {240.0f, 240.0f};
    ui::Image& knob = Disc(pad.gameObject(), "Knob", glm::vec4(1.0f, 1.0f, 1.0f, 0.85f));
    // The knob takes no touches itself, so a thumb landing on it still reaches the pad, which
    // carries the TouchStick.
    knob.raycastTarget = false;
    ui::RectOf(knob).sizeDelta = {110.0f, 110.0f};
    TouchStick& stick = pad.gameObject().AddComponent<TouchStick>();
    stick.knob = &ui::RectOf(knob);
    return stick;
}

TouchButton& CreateTouchButton(GameObject& parent, std::string buttonName, std::string label,
                               bool toggle) {
    const ui::WidgetTheme& theme = ui::WidgetTheme::Default();
    // The name is copied here because it is needed again below, where it is finally moved into the
    // button.
    ui::Image& disc = Disc(parent, buttonName, theme.touchControl);
    ui::RectOf(disc).sizeDelta = {112.0f, 112.0f};
    ui::Text& caption = ui::CreateText(disc.gameObject(), "Label", std::move(label), 28.0f);
    caption.color = {0.10f, 0.16f, 0.28f, 1.0f};
    caption.wrap = false;
    ui::RectOf(caption).Stretch();
    TouchButton& button = disc.gameObject().AddComponent<TouchButton>();
    button.buttonName = std::move(buttonName);
    button.isToggle = toggle;
    return button;
}

TouchLookPad& CreateLookPad(GameObject& parent, std::string name) {
    ui::Image& area = ui::CreatePanel(parent, std::move(name), glm::vec4(1.0f, 1.0f, 1.0f, 0.12f));
    ui::RectOf(area).sizeDelta = {400.0f, 220.0f};
    return area.gameObject().AddComponent<TouchLookPad>();
}

} // namespace engine
