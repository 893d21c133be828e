#pragma once

#include "engine/core/TextAnchor.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui
} // namespace engine

// Small builders shared by the inventory's screens.
namespace InventoryWidgets {

// A text that lets touches through to what lies beneath.
engine::ui::Text& Label(engine::GameObject& parent, const char* name, std::string text,
                        float fontSize, glm::vec4 colour,
                        engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter);
// A rounded card as the object's own background.
engine::ui::Image& RoundedBackground(engine::GameObject& object, glm::vec4 colour,
                                     float cornerScale);
// A button of one colour with white lettering.
engine::ui::Button& ColouredButton(engine::GameObject& parent, const char* name, const char* label,
                                   glm::vec4 colour, float fontSize);

} // namespace InventoryWidgets
