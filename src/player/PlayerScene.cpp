/*
 * Builds the player's share of the scene in one pass and returns pointers to the pieces. The rig
 * comes first, because the HUD is connected to it and the settings and highlight box use its
 * camera.
 */
#include "player/PlayerScene.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/MessageBoxPanel.h"
#include "player/HighlightBlock.h"
#include "world/BlockCatalogue.h"

namespace PlayerScene {

Parts Build(engine::Scene& scene, World* world, std::function<void()> home) {
    Parts parts;
    parts.rig = PlayerRig::Build(scene, world);
    parts.hud = PlayerHud::Build(scene);
    parts.rig.ConnectHud(parts.hud);
    parts.messageBox = &CreateMessageBoxPanel(scene);
    // The callback is moved away here, so later steps cannot use it.
    parts.settings = SettingsPanel::Build(scene, parts.rig.camera, std::move(home));
    parts.highlight = &parts.rig.camera->gameObject().AddComponent<HighlightBlock>();

    engine::GameObject* catalogue = engine::GameObject::Create("Block Catalogue", scene);
    parts.catalogue = BlockCatalogue::Instantiate(*catalogue);
    return parts;
}

} // namespace PlayerScene
