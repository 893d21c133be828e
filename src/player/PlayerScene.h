#pragma once

#include "player/PlayerHud.h"
#include "player/PlayerRig.h"
#include "player/SettingsPanel.h"

#include <functional>
#include <vector>

namespace engine {
class Scene;
}
class BlockObj;
class HighlightBlock;
class RuMessageBox;
class World;

// The player's share of the world scene: the rig with its HUD, the message box, the settings
// screen with the headset mode, the highlight box on the camera and the block catalogue, whose
// entries the inventory shows and equips.
namespace PlayerScene {

struct Parts {
    PlayerRig rig;
    PlayerHud hud;
    SettingsPanel settings;
    HighlightBlock* highlight = nullptr;
    RuMessageBox* messageBox = nullptr;
    std::vector<BlockObj*> catalogue; // in catalogue order
};

// The world may be handed to the player later, before the first frame.
Parts Build(engine::Scene& scene, World* world, std::function<void()> home);

} // namespace PlayerScene
