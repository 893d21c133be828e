#pragma once

namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace engine
class GameManager;
class PonyMenu;
struct PlayerHud;

// The creature panel on the HUD, shown while the game manager has a target: the creature's
// name, 聊天 "Chat" (the chat screen), 喜爱 "Love" (a reward video for its love) and 骑 "Mount",
// which shows only while the target may be ridden. It stands in a holder of its own, "Pony
// Interact", which the chat screen hides while it is open (the game manager shows the panel
// itself every frame it has a target). The buttons' names are the ones input scripts press. The
// panel sits at the left, under the compass and above the movement stick, clear of the right
// thumb's buttons.
struct CreaturePanel {
    engine::GameObject* interact = nullptr;
    engine::GameObject* panel = nullptr;
    engine::GameObject* mount = nullptr;
    engine::ui::Button* chat = nullptr;
    engine::ui::Button* love = nullptr;
    engine::ui::Text* name = nullptr;
    PonyMenu* menu = nullptr;

    // Builds the panel on the HUD's canvas and hands it to the game manager.
    static CreaturePanel Build(const PlayerHud& hud, GameManager& manager);
};
