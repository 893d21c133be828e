#pragma once

#include "inventory/InventoryHud.h"
#include "inventory/InventoryScreen.h"

#include <span>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class Scene;
} // namespace engine
class BlockObj;
class InventoryController;
class PlayerController;
class VideoWatchReward;
struct PlayerHud;

// The inventory's share of the world scene: the controller over the catalogue, the icon camera,
// the menu screen, the HUD's menu button and quick bar, and the reward screen.
namespace InventoryScene {

struct Parts {
    InventoryController* controller = nullptr;
    VideoWatchReward* reward = nullptr;
    engine::Camera* iconCamera = nullptr;
    engine::Camera* creatureIconCamera = nullptr;
    InventoryScreen screen;
    InventoryHud hud;
};

// The camera that draws catalogue icons: off but for each icon, looking at BlockObj::iconStage.
engine::Camera& CreateIconCamera(engine::Scene& scene);

// The camera that draws creature icons, looking at CreatureManager::iconStage.
engine::Camera& CreateCreatureIconCamera(engine::Scene& scene);

// `sun`, when given, is hidden with the world while the reward screen shows.
// `hudCorner`: HUD buttons hidden while the menu is open.
Parts Build(engine::Scene& scene, std::span<BlockObj* const> catalogue, const PlayerHud& hud,
            PlayerController* player, engine::GameObject* sun,
            std::vector<engine::GameObject*> hudCorner = {});

} // namespace InventoryScene
