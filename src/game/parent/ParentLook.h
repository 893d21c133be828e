#pragma once

#include <glm/glm.hpp>
#include <string>

namespace engine {
class GameObject;
class Scene;
namespace ui {
class Button;
class Canvas;
class Text;
} // namespace ui
} // namespace engine

// The look shared by the gate, the parent's corner and the rest screen: a dimmed backdrop over
// everything below, a cream card with a coloured title band, big rounded buttons.
namespace ParentLook {

inline constexpr glm::vec4 backdrop{0.03f, 0.06f, 0.14f, 0.62f};
inline constexpr glm::vec4 card{1.0f, 0.97f, 0.88f, 1.0f};
inline constexpr glm::vec4 ink{0.24f, 0.17f, 0.09f, 1.0f};
inline constexpr glm::vec4 softInk{0.45f, 0.38f, 0.30f, 1.0f};
inline constexpr glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 close{0.94f, 0.43f, 0.38f, 1.0f};
inline constexpr glm::vec4 parentBand{0.20f, 0.56f, 0.52f, 1.0f};

struct Screen {
    engine::ui::Canvas* canvas = nullptr;
    // The backdrop: the screen is up while it is active.
    engine::GameObject* panel = nullptr;
    engine::GameObject* card = nullptr;
    engine::GameObject* band = nullptr;
};

// A canvas at `sortingOrder` holding a hidden, full-screen backdrop named `name` with a card of
// `size` in its middle and a band titled `title` across the card's top. The backdrop is marked
// as a screen over the world.
Screen Build(engine::Scene& scene, const std::string& name, int sortingOrder, glm::vec2 size,
             const std::string& title, glm::vec4 bandColour);

engine::ui::Button& ColouredButton(engine::GameObject& parent, const std::string& name,
                                   const std::string& label, glm::vec4 colour, glm::vec4 textInk,
                                   float fontSize);
// A label that takes no pointer.
engine::ui::Text& Label(engine::GameObject& parent, const std::string& name,
                        const std::string& text, float fontSize, glm::vec4 colour);

} // namespace ParentLook
