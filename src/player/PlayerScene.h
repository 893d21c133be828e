#pragma once

#include "player/PlayerHud.h"
#include "player/PlayerRig.h"
#include "player/SettingsPanel.h"

#include <functional>
#include <span>

namespace engine {
class Scene;
}
class BlockObj;
class HighlightBlock;
class RuMessageBox;
class World;

// The player's share of the world scene: the rig with its HUD, the message box, the settings
// screen with the headset mode, the highlight box on the camera and the block catalogue, whose
// first entry (by unlock price) the player holds from the start.
namespace PlayerScene {

struct Parts {
    PlayerRig rig;
    PlayerHud hud;
    SettingsPanel settings;
    HighlightBlock* highlight = nullptr;
    RuMessageBox* messageBox = nullptr;
};

// The world may be handed to the player later, before the first frame.
Parts Build(engine::Scene& scene, World* world, std::function<void()> home);

// The entry at position 0 once the catalogue is sorted by unlock price, ties in catalogue
// order; null for an empty catalogue.
const BlockObj* FirstByPrice(std::span<BlockObj* const> entries);

} // namespace PlayerScene
