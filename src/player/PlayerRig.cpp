/*
 * Assembles the player's objects and wires their components together by pointer, so the order in
 * Build matters. The camera gets its effects first because the movement setup looks them up there;
 * the movement setup then makes the holder under which the arm is built; the player and input
 * components come after and receive what was made before them. ConnectHud is a second pass over a
 * rig that Build has filled. The layer functions claim their layers by name when called, so they
 * need no setup call of their own.
 */
#include "player/PlayerRig.h"

#include "blocks/ShapedBlockTemplates.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/TouchButton.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "player/Compass.h"
#include "player/PlayerController.h"
#include "player/PlayerHud.h"
#include "player/RidingWind.h"
#include "player/RuFirstPersonController.h"
#include "player/RuInputController.h"
#include "player/RuXRManager.h"
#include "world/ChunkTemplates.h"

namespace {

using engine::Layers;

engine::Camera& MainCamera(engine::Scene& scene) {
    engine::GameObject* view = engine::GameObject::Create("Main Camera", scene);
    view->SetTag("MainCamera");
    auto& camera = view->AddComponent<engine::Camera>();
    // What leaving the headset mode sets, so leaving it changes nothing.
    camera.fieldOfView = RuXRManager::normalFieldOfView;
    // The eye stands 0.2 below the top of the capsule, so a block the capsule may touch is at
    // least 0.15 from it: the near plane's corners, 2.5 near-distances out at the headset's wide
    // view, stay clear of it.
    camera.nearClipPlane = 0.05f;
    // The three effects start off; the movement component switches them as the player enters and
    // leaves the water.
    view->AddComponent<engine::ColorTintEffect>().SetEnabled(false);
    view->AddComponent<engine::UnderwaterEffect>().SetEnabled(false);
    view->AddComponent<engine::WaterDropsEffect>().SetEnabled(false);
    return camera;
}

engine::CharacterController& Capsule(engine::GameObject& body) {
    auto& capsule = body.AddComponent<engine::CharacterController>();
    capsule.SetHeight(PlayerRig::capsuleHeight);
    capsule.SetRadius(PlayerRig::capsuleRadius);
    // Half the height is 0.9, so the capsule runs from 0.6 below the position to 1.2 above it.
    // Changing these numbers moves the step and ladder rays relative to the feet, as those are
    // measured from the position.
    capsule.SetCenter({0.0f, PlayerRig::capsuleCentreY, 0.0f});
    return capsule;
}

void SetLayers(RuFirstPersonController& movement, engine::GameObject& body) {
    const int player = PlayerRig::PlayerLayer();
    const int ladder = ShapedBlockTemplates::LadderLayer();
    const int noWalk = ChunkTemplates::NoWalkLayer();
    body.SetLayer(player);
    // Ground and steps are what the capsule stands on: not itself, ladders or plants.
    const engine::LayerMask solid =
        Layers::kAll & ~(Layers::Bit(player) | Layers::Bit(ladder) | Layers::Bit(noWalk));
    movement.voxelLayers = solid;
    movement.jumpLayers = solid;
    // Ladders are left out of the step mask and get their own, so a ladder ahead is climbed and
    // not taken for a block to jump onto.
    movement.ladderLayers = Layers::GetMask({ShapedBlockTemplates::ladderLayerName});
}

RuFirstPersonController& Movement(engine::GameObject& body, engine::Camera& camera) {
    auto& movement = body.AddComponent<RuFirstPersonController>();
    SetLayers(movement, body);
    engine::GameObject* holder = engine::GameObject::Create("Cam Holder", &body);
    // The holder's 0.2 and the movement's camera offset of 0.8 put the eye 1.0 above the position.
    holder->transform().SetLocalPosition({0.0f, PlayerRig::camHolderY, 0.0f});
    movement.camHolder = holder;
    engine::GameObject& view = camera.gameObject();
    // These lookups rely on MainCamera having added the effects already.
    movement.colorCorrection = view.GetComponent<engine::ColorTintEffect>();
    movement.waterEffect = view.GetComponent<engine::UnderwaterEffect>();
    movement.waterDrop = view.GetComponent<engine::WaterDropsEffect>();
    return movement;
}

engine::AudioSource& RidingLoop(engine::GameObject& body) {
    auto& source = body.AddComponent<engine::AudioSource>();
    source.SetClip(RidingWindLoop());
    source.SetLoop(true);
    // The clip is scaled to a peak of 0.6, so at this volume the loop peaks at 0.3.
    source.SetVolume(0.5f);
    return source;
}

} // namespace

int PlayerRig::PlayerLayer() {
    const int layer = Layers::Claim(playerLayerName);
    // The rule is set on every call, so whoever obtains the layer here also has no-walk collisions
    // switched off for it.
    Layers::IgnoreCollision(ChunkTemplates::NoWalkLayer(), layer);
    return layer;
}

int PlayerRig::HandLayer() {
    return Layers::Claim(handLayerName);
}

PlayerRig PlayerRig::Build(engine::Scene& scene, World* world) {
    PlayerRig rig;
    rig.camera = &MainCamera(scene);
    rig.body = engine::GameObject::Create("Player", scene);
    rig.body->SetTag("Player");
    Capsule(*rig.body);
    rig.firstPerson = &Movement(*rig.body, *rig.camera);
    rig.arm = PlayerArm::Build(*rig.firstPerson->camHolder);
    rig.firstPerson->arm = &rig.arm.arm->transform();
    // This reaches the children the arm has at this moment, so it must follow PlayerArm::Build. An
    // object attached later needs the layer set on its own.
    rig.arm.arm->SetLayerRecursively(HandLayer());
    // Adding the bit keeps the foreground layers the camera already has.
    rig.camera->foregroundMask |= static_cast<int>(Layers::Bit(HandLayer()));

    rig.input = &rig.body->AddComponent<RuInputController>();
    rig.player = &rig.body->AddComponent<PlayerController>();
    rig.player->firstPersonController = rig.firstPerson;
    rig.player->inputController = rig.input;
    rig.player->mainCamera = rig.camera;
    rig.player->world = world;
    rig.player->anim = rig.arm.swing;
    rig.player->blockHolder = rig.arm.blockHolder;
    rig.player->audio = &RidingLoop(*rig.body);

    // As a child of the body, the bearing object is carried round by the player's yaw.
    engine::GameObject* bearing = engine::GameObject::Create("Compass Bearing", rig.body);
    rig.compass = &rig.body->AddComponent<Compass>();
    rig.compass->compassTransform = &bearing->transform();
    return rig;
}

// Const covers only the rig's pointers; the components behind them are changed. The HUD must be
// built first, since its dismount and fire buttons are dereferenced here. Fire goes to both sides:
// the player component gets the button, the input component its game object.
void PlayerRig::ConnectHud(const PlayerHud& hud) const {
    player->flyButton = hud.fly;
    player->fireButton = hud.fire;
    player->flyTimeRemainingText = hud.flyTimeText;
    input->dismountButton = &hud.dismount->gameObject();
    input->fireButton = &hud.fire->gameObject();
    compass->CompassNeedle = hud.compassNeedle;
}
