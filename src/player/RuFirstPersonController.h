#pragma once

#include "engine/core/Component.h"
#include "engine/physics/CollisionFlags.h"
#include "engine/physics/Layers.h"
#include "player/PlayerLook.h"

#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class CharacterController;
class ColorTintEffect;
class MeshRenderer;
class Transform;
class UnderwaterEffect;
class WaterDropsEffect;
struct ControllerColliderHit;
} // namespace engine
class World;

// Moves the player's capsule through the block world: walking, stepping up onto single blocks,
// jumping, climbing ladders, swimming, flying and riding, and switches the under-water camera
// effects. The player controller calls OnUpdate every frame and OnFixedUpdate every physics
// step; the engine does not.
//
// Movement states are flags, tested in this order each step: ladder, swimming or flying,
// grounded, airborne.
class RuFirstPersonController : public engine::Component {
public:
    static inline RuFirstPersonController* Instance = nullptr;

    float walkSpeed = 5.0f;
    float runSpeed = 15.0f; // while mounted
    float jumpSpeed = 7.0f;
    float gravityMultiplier = 2.0f;
    float stickToGroundForce = 10.0f;
    float cameraOffset = 0.8f; // camera height above the camera holder
    engine::Transform* arm = nullptr;
    PlayerLook playerLook;
    engine::LayerMask voxelLayers = engine::Layers::kAll; // ground below
    engine::LayerMask jumpLayers = engine::Layers::kAll;  // a step ahead
    engine::LayerMask ladderLayers = 0;                   // a ladder ahead
    std::vector<engine::MeshRenderer*> hideForLocalPlayer;
    int blockPlaceDistance = 8;
    int blockDigDistance = 8;

    bool mounted = false;
    bool fly = false;
    bool swim = false;
    engine::CollisionFlags collisionFlags = engine::CollisionFlags::None;
    bool jumping = false;
    bool previouslyGrounded = false;
    glm::vec3 moveDir{0.0f};
    bool jumpRequest = false;
    glm::vec3 moveRequest{0.0f};
    float moveRequestSpeed = 0.0f;
    engine::CharacterController* controller = nullptr;
    engine::Camera* cam = nullptr;
    engine::ColorTintEffect* colorCorrection = nullptr;
    engine::UnderwaterEffect* waterEffect = nullptr;
    engine::WaterDropsEffect* waterDrop = nullptr;
    engine::GameObject* camHolder = nullptr;
    bool controlsEnabled = true; // off while the chat screen is open
    bool wasInWater = false;     // sank more than 0.5 below the water line since leaving it
    World* world = nullptr;      // where the water is; the player controller hands it over

    // Heights of the auto-step rays relative to the position, and their reach.
    static constexpr float stepRayLow = 0.2f;
    static constexpr float stepRayHigh = 1.2f;
    static constexpr float stepRayLength = 0.7f;
    static constexpr float ladderRayLength = 0.5f;
    // Where a fall out of the world lands: this high, this far north of where it fell.
    static constexpr float rescueHeight = 50.0f;
    static constexpr float rescueNorth = 3.0f;
    // Below the water line by more than this, the view is under water.
    static constexpr float underwaterDepth = 0.5f;
    static constexpr float dropStrengthWet = 4.0f;
    static constexpr float dropStrengthDry = 60.0f;
    static constexpr float swimRiseBoost = 3.0f; // extra upward speed while "Jump" is held

    int BlockPlaceDistance() const { return blockPlaceDistance; }
    int BlockDigDistance() const { return blockDigDistance; }

    void Start() override;
    void OnDestroy() override;
    void OnUpdate(float dt);
    void OnFixedUpdate(float dt);

    void CheckAutoJump();
    void UpdateWaterState();
    bool FacingLadder() const;
    bool NoGroundBelow() const;
    bool grounded() const;

private:
    void TakeCamera();
    void InstallPlayerSeams();
    void HideLocalRenderers();
    void CheckLanding();
    // Steps 1 to 4 of a physics step; returns the ladder flag.
    bool ReadMoveRequest();
    glm::vec3 WantedDirection(glm::vec2 input, bool& ladder);
    void FollowGround();
    void SetHorizontalVelocity();
    void SetVerticalVelocity(bool ladder, float dt);
    void RescueFromBelowWorld();
    void PushBody(const engine::ControllerColliderHit& hit) const;
    bool WetAt(glm::vec3 point) const;
    static void LogAt(std::string_view what, glm::vec3 at);
    void LeaveWater();
    engine::Routine WaterDropFade();

    engine::RoutineHandle dropFade_;
    bool climbing_ = false;   // facing a ladder and moving along it, not walking into it
    bool outOfWater_ = false; // left the water and has not landed since
};
