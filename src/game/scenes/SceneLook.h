#pragma once

#include <glm/glm.hpp>
#include <string>

namespace engine {
class GameObject;
namespace ui {
class Text;
}
} // namespace engine

// The look the menu and the loading screens share: a sky with two rounded green hills and
// large cream lettering with a soft blue shadow.
namespace SceneLook {

inline constexpr glm::vec4 sky{0.51171875f, 0.765625f, 0.921875f, 1.0f};
inline constexpr glm::vec4 hill{0.36f, 0.72f, 0.33f, 1.0f};
inline constexpr glm::vec4 farHill{0.49f, 0.80f, 0.42f, 1.0f};
inline constexpr glm::vec4 title{1.0f, 0.98f, 0.90f, 1.0f};
inline constexpr glm::vec4 titleShadow{0.16f, 0.30f, 0.45f, 0.6f};
inline constexpr glm::vec4 band{1.0f, 1.0f, 1.0f, 0.92f};
inline constexpr glm::vec4 bandText{0.18f, 0.32f, 0.20f, 1.0f};

// The sky over the whole screen (and past the reference's edges, for wider and taller screens)
// and the two hills, under a canvas's root.
void Backdrop(engine::GameObject& canvasRoot);

// Cream text over its shadow, a sibling drawn just before it, offset down and right.
struct ShadowedText {
    engine::ui::Text* text = nullptr;
    engine::ui::Text* shadow = nullptr;
    float shadowOffset = 4.0f;
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) const;
    void SetText(const std::string& value) const;
};
ShadowedText CreateShadowedText(engine::GameObject& parent, const std::string& name,
                                const std::string& value, float fontSize, float shadowOffset);

} // namespace SceneLook
