/*
 * Builds the in-game overlay in code: cross-hair, touch controls, flight readout and compass.
 * Build creates the canvas first, since everything else hangs under its root, and the helpers
 * store in PlayerHud the pointers that other code needs later. The cross-hair never changes, so no
 * pointer to it is kept.
 */
#include "player/PlayerHud.h"

#include "engine/core/GameObject.h"
#include "engine/input/TouchLayer.h"
#include "engine/input/TouchWidgets.h"
#include "engine/ui/WidgetTheme.h"
#include "engine/ui/Widgets.h"

#include <glm/glm.hpp>

namespace ui = engine::ui;

namespace {

// Anchors are fractions of the parent's size, with (0, 0) at the bottom left and (1, 1) at the top
// right.
constexpr glm::vec2 kBottomLeft{0.0f, 0.0f};
constexpr glm::vec2 kBottomRight{1.0f, 0.0f};
constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};

void CrossHair(engine::GameObject& root) {
    engine::GameObject& cross = ui::CreateWidget("Cross Hair", &root);
    ui::RectOf(cross).Place(kCentre, {0.0f, 0.0f}, {44.0f, 44.0f});
    // A dark rim under a white cross keeps it visible on snow and on sky alike.
    const glm::vec4 rim{0.05f, 0.08f, 0.15f, 0.55f};
    const glm::vec4 white{1.0f, 1.0f, 1.0f, 0.95f};
    const glm::vec2 bars[] = {{40.0f, 6.0f}, {6.0f, 40.0f}};
    for (const glm::vec4& colour : {rim, white}) {
        // The rim bars are 4 units larger both ways: the 40 by 6 bar becomes 44 by 10, leaving 2
        // units of dark edge on each side of the white one. The longest rim bar just fills the
        // 44-unit widget.
        const float grow = colour == rim ? 4.0f : 0.0f;
        for (glm::vec2 size : bars) {
            ui::Image& bar = ui::CreatePanel(cross, "Bar", colour, false);
            // The cross sits in the middle of the view, partly over the look area, so it must not
            // catch touches meant for that.
            bar.raycastTarget = false;
            ui::RectOf(bar).Place(kCentre, {0.0f, 0.0f}, size + glm::vec2(grow));
        }
    }
}

// Offsets count from the bottom right corner, so a negative x moves a button inward and a positive
// y moves it up.
engine::TouchButton& Button(engine::GameObject& controls, const char* name, const char* label,
                            bool toggle, glm::vec2 at, float size) {
    engine::TouchButton& button = engine::CreateTouchButton(controls, name, label, toggle);
    ui::RectOf(button).Place(kBottomRight, at, {size, size});
    // The label scales with the button: size 160 gives a font size of 32, and 124 gives 24.8. The
    // button must have a text among its children, as the result is used unchecked.
    button.gameObject().GetComponentInChildren<ui::Text>()->fontSize = size * 0.2f;
    return button;
}

void TouchControls(engine::GameObject& root, PlayerHud& hud) {
    engine::GameObject& controls = ui::CreateWidget("Touch Controls", &root);
    ui::RectOf(controls).Stretch();
    hud.touchLayer = &controls.AddComponent<engine::TouchLayer>();
    // The look area lies under the buttons: a drag anywhere on the right half turns the view.
    hud.lookPad = &engine::CreateLookPad(controls);
    ui::RectTransform& look = ui::RectOf(*hud.lookPad);
    // The pad runs from 42% of the width to the right edge at full height. The zero size and
    // position below add nothing to the anchors, so it keeps these proportions on any screen.
    look.SetAnchors({0.42f, 0.0f}, {1.0f, 1.0f});
    look.sizeDelta = {0.0f, 0.0f};
    look.anchoredPosition = {0.0f, 0.0f};
    // Alpha 0 makes the pad invisible while its image stays in place.
    hud.lookPad->gameObject().GetComponent<ui::Image>()->color = {1.0f, 1.0f, 1.0f, 0.0f};
    hud.stick = &engine::CreateTouchStick(controls);
    ui::RectOf(*hud.stick).Place(kBottomLeft, {48.0f, 40.0f}, {270.0f, 270.0f});

    // Jump is the largest button and sits nearest the corner; the others are arranged to its left
    // and above it.
    hud.jump = &Button(controls, "Jump", "跳 Jump", false, {-40.0f, 40.0f}, 160.0f);
    hud.place = &Button(controls, "Place", "放 Place", false, {-222.0f, 40.0f}, 136.0f);
    hud.dig = &Button(controls, "Dig", "挖 Dig", false, {-52.0f, 222.0f}, 136.0f);
    // Fire and Fly are toggles, which stay on after a tap, unlike the other four.
    hud.fire = &Button(controls, "Fire", "火 Fire", true, {-222.0f, 200.0f}, 124.0f);
    hud.fly = &Button(controls, "Fly", "飞 Fly", true, {-56.0f, 382.0f}, 124.0f);
    hud.dismount = &Button(controls, "Dismount", "下 Off", false, {-380.0f, 40.0f}, 124.0f);
    // Fire and Dismount start hidden, and whoever holds the hud has to activate them when they
    // apply.
    hud.fire->gameObject().SetActive(false);
    hud.dismount->gameObject().SetActive(false);
}

void FlyTime(engine::GameObject& root, PlayerHud& hud) {
    // Aligned to the right, so the text keeps its right edge beside the Fly button when its length
    // changes.
    ui::Text& text = ui::CreateText(root, "Fly Time", "", 40.0f, ui::TextAnchor::MiddleRight);
    text.color = {1.0f, 0.93f, 0.45f, 1.0f};
    text.raycastTarget = false;
    ui::RectOf(text).Place(kBottomRight, {-194.0f, 414.0f}, {170.0f, 60.0f});
    hud.flyTimeText = &text;
}

void CompassDial(engine::GameObject& root, PlayerHud& hud) {
    ui::Image& dial = ui::CreatePanel(root, "Compass", {0.08f, 0.12f, 0.22f, 0.45f}, false);
    dial.sprite = ui::WidgetTheme::Disc();
    dial.raycastTarget = false;
    ui::RectOf(dial).Place(kTopLeft, {24.0f, -24.0f}, {112.0f, 112.0f});
    engine::GameObject& needle = ui::CreateWidget("Needle", &dial.gameObject());
    // The needle itself draws nothing: it is an 84-unit frame centred on the dial, and the 42-unit
    // tip and tail fill its upper and lower halves.
    ui::RectOf(needle).Place(kCentre, {0.0f, 0.0f}, {16.0f, 84.0f});
    ui::Image& tip = ui::CreatePanel(needle, "Tip", {0.95f, 0.26f, 0.2f, 1.0f}, false);
    tip.raycastTarget = false;
    ui::RectOf(tip).Place({0.5f, 1.0f}, {0.0f, 0.0f}, {12.0f, 42.0f});
    ui::Image& tail = ui::CreatePanel(needle, "Tail", {0.95f, 0.95f, 0.95f, 1.0f}, false);
    tail.raycastTarget = false;
    ui::RectOf(tail).Place({0.5f, 0.0f}, {0.0f, 0.0f}, {12.0f, 42.0f});
    // Only the needle's rectangle is handed out; turning it carries the tip and the tail along,
    // while the dial stays still.
    hud.compassNeedle = &ui::RectOf(needle);
}

} // namespace

PlayerHud PlayerHud::Build(engine::Scene& scene) {
    PlayerHud hud;
    hud.canvas = &ui::CreateCanvas("HUD", scene);
    engine::GameObject& root = hud.canvas->gameObject();
    CrossHair(root);
    TouchControls(root, hud);
    FlyTime(root, hud);
    CompassDial(root, hud);
    return hud;
}
