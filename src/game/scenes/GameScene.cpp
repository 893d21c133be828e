/*
 * Builds the world scene and connects its parts. BuildGame creates the manager, the player, the
 * world and the inventory, fills in the manager's pointers, and then runs the Add helpers, which
 * read those pointers and add their own. Their order therefore matters: creatures come before
 * eggs, eggs before the chat and the parent's corner, and the chat before the tutorial. Callbacks
 * that run later capture weak handles, or plain pointers and references to scene objects, not
 * BuildGame's locals.
 */
#include "creatures/AIHappiness.h"
#include "creatures/Chat.h"
#include "creatures/ChatScreen.h"
#include "creatures/CreatureManager.h"
#include "creatures/CreaturePanel.h"
#include "creatures/CreatureTemplates.h"
#include "creatures/EggController.h"
#include "creatures/EggScreen.h"
#include "creatures/HappinessMeter.h"
#include "creatures/PonyMenu.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/DebugView.h"
#include "game/GameAudioController.h"
#include "game/GameManager.h"
#include "game/GameSounds.h"
#include "game/RestorePointKeeper.h"
#include "game/TimeMachineScreen.h"
#include "game/TutorialScene.h"
#include "game/audio/SoundLibrary.h"
#include "game/motion/FPSDisplay.h"
#include "game/parent/ParentCorner.h"
#include "game/parent/ParentSettings.h"
#include "game/parent/ParentalGate.h"
#include "game/parent/PlayTimeKeeper.h"
#include "game/parent/VideoOfferSwitch.h"
#include "game/scenes/GameScenes.h"
#include "generation/DayNightCycle.h"
#include "generation/SkyStart.h"
#include "generation/WorldScene.h"
#include "inventory/InventoryController.h"
#include "inventory/InventoryScene.h"
#include "inventory/OfferButton.h"
#include "inventory/PopupVideo.h"
#include "player/GraphicsToggle.h"
#include "player/PlayerController.h"
#include "player/PlayerHud.h"
#include "player/PlayerScene.h"
#include "world/World.h"

namespace GameScenes {
namespace {

using engine::GameObject;

// The source sits on the camera's object, and playOnAwake leaves starting it to the component
// itself.
void AddMusic(engine::Camera& camera) {
    auto& music = camera.gameObject().AddComponent<engine::AudioSource>();
    music.SetClip(engine::Resources::Load<engine::AudioClip>(SoundLibrary::music));
    music.SetLoop(true);
    music.playOnAwake = true;
}

void AddDebugView(GameObject& managerObject, const WorldScene::Parts& parts) {
    if (DebugView::showFrameTime)
        managerObject.AddComponent<FPSDisplay>();
    // A storm is set on the clouds directly; the other sky names go through TargetFor, and a
    // result of None adds no component.
    if (DebugView::sky == "storm")
        SkyStart::Storm(*parts.clouds);
    if (auto target = SkyStart::TargetFor(DebugView::sky); target != SkyStart::Target::None) {
        auto& start = managerObject.AddComponent<SkyStart>();
        start.cycle = parts.dayNightCycle;
        start.target = target;
    }
}

// The restore points: made by the keeper, brought back from the time machine screen that the
// settings screen opens.
void AddRestorePoints(engine::Scene& scene, GameManager& manager, PlayerScene::Parts& player,
                      World& world) {
    auto& keeper = manager.gameObject().AddComponent<RestorePointKeeper>();
    keeper.world = &world;
    keeper.camera = player.rig.camera;
    // Copied now, so the manager's loadChunks must be set before this helper runs.
    keeper.loadChunks = manager.loadChunks;
    manager.restorePoints = &keeper;
    TimeMachineScreen& screen = TimeMachineScreen::Build(scene);
    screen.worldName = world.worldName;
    // The weak handle turns a restore into a no-op once the manager is gone.
    screen.restore = [home = engine::Weak<GameManager>(&manager)](const RestorePoint& point) {
        if (home)
            home->Restore(point);
    };
    GameObject* settings = player.settings.panel;
    // The panel pointer is copied out of player, a local of BuildGame that no longer exists when
    // the button is clicked. screen refers to the object Build returned, so capturing it by
    // reference does not tie the listener to this function's stack.
    player.settings.timeMachineButton->onClick.AddListener([settings, &screen] {
        settings->SetActive(false);
        screen.Open();
    });
}

CreatureManager& AddCreatures(engine::Scene& scene, GameManager& manager, World& world) {
    CreatureTemplates::RegisterMissing();
    auto& creatures =
        GameObject::Create("Creature Manager", scene)->AddComponent<CreatureManager>();
    creatures.world = &world;
    creatures.gameManager = &manager;
    // The caller stores this on the manager, where AddEggs and AddTutorial read it.
    return creatures;
}

// The creature tab's buttons, the egg screen and the offer button.
void AddEggs(engine::Scene& scene, GameManager& manager, const InventoryScene::Parts& inventory,
             const PlayerHud& hud, GameObject& body) {
    InventoryController& controller = *inventory.controller;
    // Filled in before the controller is handed to the egg screen and the offer button.
    controller.creatureManager = manager.creatureManager;
    controller.playerTransform = &body.transform();
    // Stored first because the offer button's Build takes it as an argument.
    manager.eggController =
        &EggScreen::Build(scene, controller, manager.creatureManager,
                          inventory.screen.hatchEggButton, inventory.screen.hatchEggTitle);
    manager.popupVideo =
        &OfferButton::Build(hud.canvas->gameObject(), controller, manager.eggController, &manager);
}

// The chat screen and both happiness meters. While the chat is open the world's controls, the
// quick bar, the creature panel and the offer button are hidden.
void AddChat(engine::Scene& scene, GameManager& manager, const CreaturePanel& panel,
             const InventoryScene::Parts& inventory, const PlayerScene::Parts& player) {
    const PlayerHud& hud = player.hud;
    // The ChatScreen itself is a local value that goes away on return; the chat and the meter it
    // points to are what the manager keeps.
    ChatScreen screen = ChatScreen::Build(scene);
    Chat& chat = *screen.chat;
    chat.hudCorner = {&player.settings.openButton->gameObject(),
                      &player.settings.graphicsToggle->gameObject()};
    chat.ControlsUI = &hud.canvas->gameObject();
    chat.Inventory = &inventory.hud.quickBarCanvas->gameObject();
    chat.PonyInteract = panel.interact;
    // popupVideo comes from AddEggs, so running this helper earlier would leave the chat without
    // the offer to hide.
    if (manager.popupVideo)
        chat.popupVideo = &manager.popupVideo->gameObject();
    chat.player = player.rig.body;
    // The link runs both ways: the chat holds the panel's interact object, and the panel's menu
    // holds the chat.
    panel.menu->chat = &chat;
    manager.ponyChat = &chat;
    manager.chatAIHappiness = screen.meter;
    // The second meter, apart from the one in the chat screen; AddTutorial takes its object as the
    // world-space canvas.
    manager.aiHappiness = &HappinessMeter::BuildFloating(scene);
}

// The parent's corner behind the gate (from the settings screen), the play-time keeper, and
// the switch that hides the standing video offers.
void AddParentCorner(engine::Scene& scene, GameManager& manager, PlayerScene::Parts& player,
                     const InventoryScene::Parts& inventory, const CreaturePanel& panel) {
    ParentCorner& corner = ParentCorner::Build(scene);
    ParentalGate& gate = ParentalGate::Build(scene);
    GameObject* settings = player.settings.panel;
    // The click opens only the gate. Opening the corner is left to the callback given to Ask, so
    // the corner has no other way in from this button.
    player.settings.parentButton->onClick.AddListener([settings, &gate, &corner] {
        settings->SetActive(false);
        gate.Ask("家长中心 Parents", [&corner] { corner.Open(); });
    });
    PlayTimeKeeper::Build(scene, &manager, &corner);
    auto& offers = manager.gameObject().AddComponent<VideoOfferSwitch>();
    // The button inside the popup is preferred; the popup's own object is switched only when no
    // button is set.
    if (manager.popupVideo)
        offers.Add(manager.popupVideo->button ? manager.popupVideo->button
                                              : &manager.popupVideo->gameObject());
    // Without a wanted callback the love button is switched on again whenever videos are allowed
    // again.
    offers.Add(&panel.love->gameObject());
    EggController* eggs = manager.eggController;
    // The egg button comes back only if the controller still exists and has at least one creature
    // type available. The check runs long after this function, hence the weak handle.
    offers.Add(inventory.screen.hatchEggButton, [weak = engine::Weak<EggController>(eggs)] {
        return weak && !weak->availableCreatureTypes.empty();
    });
    if (inventory.screen.hatchEggTitle)
        offers.Add(&inventory.screen.hatchEggTitle->gameObject());
    // Applies the change at once instead of waiting for the next LateUpdate. offers is the
    // component on the manager's object, so the reference outlasts this function.
    corner.onVideosHiddenChanged = [&offers](bool hidden) {
        offers.Apply(hidden);
    };
}

// The tutorial over the HUD, the menu and the quick bar it lights up one by one.
void AddTutorial(engine::Scene& scene, GameManager& manager, const PlayerScene::Parts& player,
                 const InventoryScene::Parts& inventory, PonyMenu* ponyMenu) {
    TutorialScene::Sources from;
    from.hud = &player.hud;
    from.rig = &player.rig;
    // Points at a local of BuildGame, so it is valid only while the scene is being built.
    from.inventory = &inventory;
    from.creatureManager = manager.creatureManager;
    from.ponyMenu = ponyMenu;
    // Both this holder and the floating meter may be missing; null is passed on then.
    from.blockHolder =
        player.rig.arm.blockHolder ? &player.rig.arm.blockHolder->gameObject() : nullptr;
    from.worldSpaceCanvas = manager.aiHappiness ? &manager.aiHappiness->gameObject() : nullptr;
    manager.tutorial = &TutorialScene::Build(scene, from);
}

} // namespace

void BuildGame(engine::Scene& scene) {
    AddSceneServices(scene);
    GameAudioController& sounds = GameSounds::Add(scene);
    GameObject* managerObject = GameObject::Create("Game Manager", scene);
    // Created before the player because the callback for going home needs a handle to it.
    auto& manager = managerObject->AddComponent<GameManager>();
    // The rig, its HUD, the message box, the settings screen, the highlight and the held block.
    PlayerScene::Parts player =
        PlayerScene::Build(scene, nullptr, [home = engine::Weak<GameManager>(&manager)] {
            if (home)
                home->Home();
        });
    PlayerRig& rig = player.rig;
    AddMusic(*rig.camera);
    // Streaming and the clouds follow the player's body.
    WorldScene::Parts parts = WorldScene::Build(scene, *rig.body, *rig.camera);
    // The world is built after the player, since it needs the body and the camera, so the player
    // receives its world only here.
    rig.player->world = parts.world;
    // The menu, the quick bar that equips the held block, and the reward screen.
    engine::GameObject* sun = parts.dayNightCycle && parts.dayNightCycle->directionalLight
                                  ? &parts.dayNightCycle->directionalLight->gameObject()
                                  : nullptr;
    // sun is null when there is no day-night cycle or it has no directional light. The two objects
    // at the end are the same corner buttons that AddChat puts into hudCorner.
    InventoryScene::Parts inventory = InventoryScene::Build(
        scene, player.catalogue, player.hud, rig.player, sun,
        {&player.settings.openButton->gameObject(), &player.settings.graphicsToggle->gameObject()});

    // These pointers are set before the helpers run; AddRestorePoints, for one, copies loadChunks
    // from here.
    manager.world = parts.world;
    manager.settingsController = player.settings.settings;
    manager.loadChunks = parts.loadChunks;
    manager.dayNightCycle = parts.dayNightCycle;
    manager.audioController = &sounds;
    manager.playerController = rig.player;
    // Must precede AddEggs, which passes the creature manager on to the inventory and the egg
    // screen.
    manager.creatureManager = &AddCreatures(scene, manager, *parts.world);
    AddEggs(scene, manager, inventory, player.hud, *rig.body);
    // panel holds pointers to the built parts; the chat, the tutorial and the video switch each
    // take what they need from it.
    const CreaturePanel panel = CreaturePanel::Build(player.hud, manager);
    AddChat(scene, manager, panel, inventory, player);
    AddTutorial(scene, manager, player, inventory, panel.menu);
    AddRestorePoints(scene, manager, player, *parts.world);
    AddParentCorner(scene, manager, player, inventory, panel);
    AddDebugView(*managerObject, parts);
}

} // namespace GameScenes
