#pragma once

#include "player/PlayerArm.h"

namespace engine {
class Camera;
class GameObject;
class Scene;
} // namespace engine
class Compass;
class PlayerController;
class RuFirstPersonController;
class RuInputController;
class World;
struct PlayerHud;

// The player as the game scene holds it: the body with its capsule on the "Player" layer, the
// movement, coordinator and button-handler components, the camera holder, the main camera with
// its three under-water effects and the listener, the arm, and the riding loop. The camera is
// parented under its holder, and the arm under the camera, when movement starts.
//
// The capsule is 1.8 high with radius 0.35; its centre is 0.3 above the position, so the
// position sits 0.6 above the feet. That puts the low step ray 0.4 and the high one 1.8 above
// the feet: the first meets a one-block step, the second passes over it and meets the second
// block of a wall. The camera ends 1.6 above the feet.
struct PlayerRig {
    static constexpr float capsuleRadius = 0.35f;
    static constexpr float capsuleHeight = 1.8f;
    static constexpr float capsuleCentreY = 0.3f;
    static constexpr float camHolderY = 0.2f;
    static constexpr const char* playerLayerName = "Player";
    static constexpr const char* handLayerName = "First Person";

    engine::GameObject* body = nullptr;
    engine::Camera* camera = nullptr;
    RuFirstPersonController* firstPerson = nullptr;
    PlayerController* player = nullptr;
    RuInputController* input = nullptr;
    Compass* compass = nullptr;
    PlayerArm arm;

    // The world may be handed over later, before the first frame (the player reads its saved
    // position from it when it starts).
    static PlayerRig Build(engine::Scene& scene, World* world);
    // Hands the HUD's toggles, buttons, readout and compass needle to the player.
    void ConnectHud(const PlayerHud& hud) const;

    // The layer of the player's capsule, named and claimed on first use; no-walk colliders do
    // not stop it.
    static int PlayerLayer();
    // The layer of the arm and what it holds: the camera draws it last, over everything else, so
    // no wall, glass or water the eye is close to cuts into the hand.
    static int HandLayer();
};
