#include "player/PlayerScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/MessageBoxPanel.h"
#include "player/HighlightBlock.h"
#include "player/PlayerController.h"
#include "world/BlockCatalogue.h"
#include "world/BlockObj.h"

#include <algorithm>
#include <vector>

namespace PlayerScene {
namespace {

// Until the inventory hands the player its quick bar, the start holds the cheapest entry.
class EquipStarterBlock : public engine::Component {
public:
    PlayerController* player = nullptr;
    const BlockObj* entry = nullptr;
    void Start() override {
        if (player)
            player->SetEquippedBlock(entry);
    }
};

} // namespace

const BlockObj* FirstByPrice(std::span<BlockObj* const> entries) {
    std::vector<BlockObj*> sorted(entries.begin(), entries.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const BlockObj* a, const BlockObj* b) {
        return a->videosToUnlock < b->videosToUnlock;
    });
    return sorted.empty() ? nullptr : sorted.front();
}

Parts Build(engine::Scene& scene, World* world, std::function<void()> home) {
    Parts parts;
    parts.rig = PlayerRig::Build(scene, world);
    parts.hud = PlayerHud::Build(scene);
    parts.rig.ConnectHud(parts.hud);
    parts.messageBox = &CreateMessageBoxPanel(scene);
    parts.settings = SettingsPanel::Build(scene, parts.rig.camera, std::move(home));
    parts.highlight = &parts.rig.camera->gameObject().AddComponent<HighlightBlock>();

    engine::GameObject* catalogue = engine::GameObject::Create("Block Catalogue", scene);
    const std::vector<BlockObj*> entries = BlockCatalogue::Instantiate(*catalogue);
    auto& equip = catalogue->AddComponent<EquipStarterBlock>();
    equip.player = parts.rig.player;
    equip.entry = FirstByPrice(entries);
    return parts;
}

} // namespace PlayerScene
