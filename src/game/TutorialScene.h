#pragma once

namespace engine {
class GameObject;
class Scene;
} // namespace engine
class CreatureManager;
class PonyMenu;
class Tutorial;
struct PlayerHud;
struct PlayerRig;
namespace InventoryScene {
struct Parts;
}

// The tutorial's share of the world scene: its overlay canvas between the menu and the quick
// bar, with its own touch controls (stick, look pad, jump, place, dig) over a dim panel, the
// dim panel of the inventory steps, copies of the menu button, of the first palette button and
// of the flying starter's creature button that stand over the real ones, the love button with
// its bar, the happiness cheer, the ride button and the completed panel. Every highlighted
// control carries its hints: a painted hand or arrow and a short prompt, tagged "Tutorial
// Graphics". The script names of the buttons are "TutorialMenu", "TutorialBlock",
// "TutorialDragon", "TutorialLove" and "TutorialRide"; the touch controls are the named inputs
// "Horizontal", "Vertical", "Mouse X", "Mouse Y", "Jump", "Place" and "Dig".
namespace TutorialScene {

// Between the menu (40) and the quick bar (45): the quick-bar step dims under the quick bar.
inline constexpr int sortingOrder = 44;

struct Sources {
    const PlayerHud* hud = nullptr;
    const PlayerRig* rig = nullptr;
    const InventoryScene::Parts* inventory = nullptr;
    CreatureManager* creatureManager = nullptr;
    PonyMenu* ponyMenu = nullptr;
    engine::GameObject* blockHolder = nullptr;
    // The world's canvas: the floating happiness meter.
    engine::GameObject* worldSpaceCanvas = nullptr;
};

Tutorial& Build(engine::Scene& scene, const Sources& from);

} // namespace TutorialScene
