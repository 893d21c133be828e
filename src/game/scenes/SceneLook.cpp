/*
 * Draws the backdrop and the shadowed lettering that the menu and loading scenes share. Both rely
 * on creation order, since a later sibling covers an earlier one.
 */
#include "game/scenes/SceneLook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/WidgetTheme.h"
#include "engine/ui/Widgets.h"

namespace SceneLook {
namespace {

using namespace engine::ui;

// A rounded hill: the top of a wide ellipse rising from below the screen's bottom edge.
void Hill(engine::GameObject& parent, const char* name, glm::vec4 colour, glm::vec2 at,
          glm::vec2 size) {
    Image& shape = CreatePanel(parent, name, colour, false);
    // A disc drawn as a simple sprite stretches with its rectangle, so unequal sides give an
    // ellipse.
    shape.sprite = WidgetTheme::Disc();
    shape.type = Image::Type::Simple;
    RectOf(shape).Place({0.5f, 0.0f}, at, size);
}

} // namespace

void Backdrop(engine::GameObject& canvasRoot) {
    Image& back = CreatePanel(canvasRoot, "Sky", sky, false);
    // Negative insets push every edge outwards beyond the canvas.
    RectOf(back).Stretch({-400.0f, -300.0f, -400.0f, -300.0f});
    Hill(canvasRoot, "Far Hill", farHill, {-450.0f, -380.0f}, {1500.0f, 700.0f});
    Hill(canvasRoot, "Near Hill", hill, {480.0f, -440.0f}, {1900.0f, 660.0f});
}

void ShadowedText::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) const {
    RectOf(*text).Place(anchor, position, size);
    // Up is positive, so an offset of 5 moves the shadow by (5, -5).
    RectOf(*shadow).Place(anchor, position + glm::vec2(shadowOffset, -shadowOffset), size);
}

// Both copies must change together, or the shadow would spell the old text.
void ShadowedText::SetText(const std::string& value) const {
    text->text = value;
    shadow->text = value;
}

ShadowedText CreateShadowedText(engine::GameObject& parent, const std::string& name,
                                const std::string& value, float fontSize, float shadowOffset) {
    ShadowedText made;
    made.shadowOffset = shadowOffset;
    // Created first so that it lies behind the text.
    made.shadow = &CreateText(parent, name + " Shadow", value, fontSize);
    made.shadow->color = titleShadow;
    made.text = &CreateText(parent, name, value, fontSize);
    made.text->color = title;
    return made;
}

} // namespace SceneLook
