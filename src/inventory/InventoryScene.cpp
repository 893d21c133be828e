/*
 * Assembles the inventory in a scene and connects its pieces. Build makes the icon camera and the
 * controller first, because the menu screen, the HUD controls and the reward screen are all built
 * around that controller. Each builder's result goes into Parts, and objects found in one piece
 * are then passed to another, such as the quick bar's canvas to the controller and on to the
 * reward screen. The order of the steps therefore matters.
 */
#include "inventory/InventoryScene.h"

#include "creatures/CreatureManager.h"
#include "engine/core/GameObject.h"
#include "engine/input/TouchLayer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "inventory/InventoryController.h"
#include "inventory/InventoryHud.h"
#include "inventory/InventoryScreen.h"
#include "inventory/MenuIcons.h"
#include "inventory/RewardScreen.h"
#include "inventory/VideoWatchReward.h"
#include "player/PlayerHud.h"
#include "world/BlockObj.h"

namespace InventoryScene {

engine::Camera& CreateIconCamera(engine::Scene& scene) {
    return engine::CreateSnapshotCamera(
        scene, "Icon Camera", BlockObj::iconStage + glm::vec3(1.7f, 1.4f, -1.7f),
        BlockObj::iconStage, 45.0f, 10.0f, {0.82f, 0.88f, 0.94f, 0.0f});
}

engine::Camera& CreateCreatureIconCamera(engine::Scene& scene) {
    engine::GameObject* eye = engine::GameObject::Create("Creature Icon Camera", scene);
    // In front of the dragon's face as the icon turns it, seeing it from head to tail.
    eye->transform().SetPosition(CreatureManager::iconStage + glm::vec3(1.8f, 1.1f, -2.8f));
    // Aims 0.1 above the stage's origin. The eye is about 3.5 units from that point, well inside
    // the clip range of 0.1 to 12 set below.
    eye->transform().LookAt(CreatureManager::iconStage + glm::vec3(0.0f, 0.1f, 0.0f));
    auto& camera = eye->AddComponent<engine::Camera>();
    camera.fieldOfView = 45.0f;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 12.0f;
    camera.backgroundColor = {0.82f, 0.88f, 0.94f, 0.0f};
    // Kept off so that it takes no part in ordinary frames.
    camera.SetEnabled(false);
    return camera;
}

Parts Build(engine::Scene& scene, std::span<BlockObj* const> catalogue, const PlayerHud& hud,
            PlayerController* player, engine::GameObject* sun,
            std::vector<engine::GameObject*> hudCorner) {
    Parts parts;
    parts.iconCamera = &CreateIconCamera(scene);
    engine::GameObject* holder = engine::GameObject::Create("Inventory", scene);
    InventoryController& controller = holder->AddComponent<InventoryController>();
    controller.icons = &holder->AddComponent<MenuIcons>();
    parts.controller = &controller;
    // Copies the pointers, not the entries, so the catalogue's BlockObj objects must outlive the
    // controller's use of them.
    controller.blockObjs.assign(catalogue.begin(), catalogue.end());
    controller.renderCam = parts.iconCamera;
    parts.creatureIconCamera = &CreateCreatureIconCamera(scene);
    controller.ponyRenderCam = parts.creatureIconCamera;
    controller.playerController = player;
    controller.directionalLight = sun;
    controller.hiddenWhileOpen = std::move(hudCorner);

    parts.screen = InventoryScreen::Build(scene, controller);
    parts.hud = InventoryHud::Build(scene, hud.canvas->gameObject(), parts.iconCamera, controller);
    const InventoryHud& bar = parts.hud;
    controller.screenSpaceCanvas = &hud.canvas->gameObject();
    controller.playerInteraction = &hud.touchLayer->gameObject();
    // Available only after InventoryHud::Build, which creates the quick bar's canvas.
    controller.playerControls = &bar.quickBarCanvas->gameObject();

    VideoWatchReward& reward = RewardScreen::Build(scene, controller, parts.iconCamera);
    // These three are copied from the controller once, so its own fields must be set before this
    // point; a later change there does not reach the reward screen.
    reward.directionalLight = controller.directionalLight;
    reward.screenSpaceCanvas = controller.screenSpaceCanvas;
    reward.playerControls = controller.playerControls;
    parts.reward = &reward;
    return parts;
}

} // namespace InventoryScene
