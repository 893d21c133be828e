#pragma once

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class Scene;
namespace ui {
class RectTransform;
}
} // namespace engine
class CreatureManager;
class EggController;
class InventoryController;

// The egg screen in the game's look: the egg on its pedestal staged far above the world (so
// that the hatchling never meets the world's physics), lit by lights of its own and filmed by
// a camera of its own, and over it a canvas with the title, the tappable egg ("Egg": a tap
// anywhere), the further-egg button ("EggMore"), the continue text and button ("EggContinue")
// and the dark panel. Built closed; the controller's fields are set from it.
namespace EggScreen {

inline constexpr int sortingOrder = 55; // above the menu and the quick bar, below the reward screen
inline constexpr glm::vec3 stage{0.0f, 3000.0f, 0.0f};
// The hatchling's parent is scaled down, so the full-grown hatchling (scale 4) is a little
// larger than a dragon in the world.
inline constexpr float holderScale = 0.3f;

EggController& Build(engine::Scene& scene, InventoryController& inventory,
                     CreatureManager* creatures, engine::GameObject* hatchButton,
                     engine::ui::RectTransform* hatchTitle);

} // namespace EggScreen
