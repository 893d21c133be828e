#pragma once

#include "creatures/RuAIController.h"
#include "engine/physics/Layers.h"

#include <glm/vec3.hpp>

namespace engine {
class Animator;
class CharacterController;
class MeshRenderer;
class ParticleSystem;
struct ControllerColliderHit;
} // namespace engine

// The dragon companion. Far from the player (more than 10 units) a free dragon wanders in
// straight legs along the compass directions, hops over what blocks it, swims at the surface,
// now and then rests and leaves droppings; near the player it stands and turns to face the
// player. Ridden, it hangs under the player's camera and breathes fire while "Fire" is held. It
// moves only in OnFixedUpdate and feeds its animator only through the named parameters; the
// creature manager makes both calls.
class RuDragonController : public RuAIController {
public:
    static constexpr float nearPlayer = 10.0f;
    static constexpr glm::vec3 riddenOffset{0.0f, -1.21f, 0.2f};

    float walkSpeed = 8.0f; // also the animator's "Vertical"
    float runSpeed = 12.0f; // not read by the behaviour
    float jumpSpeed = 7.0f;
    float gravityMultiplier = 2.0f;
    float stickToGroundForce = 10.0f;
    engine::ParticleSystem* FlyingParticles = nullptr;    // optional trail while ridden in flight
    engine::LayerMask voxelLayers = engine::Layers::kAll; // the ground test below
    engine::MeshRenderer* dragonRenderer = nullptr;       // its visibility makes it a target
    bool jumping = false;
    bool previouslyGrounded = false;
    glm::vec3 moveDir{0.0f}; // velocity
    bool jumpRequest = false;
    glm::vec3 targetRotation{0.0f}; // Euler degrees of the leg's heading: (0, k * 90, 0)
    float rotationSpeed = 3.0f;
    glm::vec3 startPos{0.0f};
    float distanceToWalk = 0.0f;
    float minWalk = 10.0f;
    float maxWalk = 30.0f;
    engine::CharacterController* controller = nullptr;
    bool canMove = true; // false while ridden
    float minPoopTime = 100.0f;
    float maxPoopTime = 300.0f;
    float currentPoopTime = 0.0f;
    float timeSinceLastPoop = 0.0f;
    engine::ParticleSystem* fire = nullptr;
    engine::Animator* ponyAnim = nullptr;
    float timeBetweenIdleWalk = 60.0f; // seconds between rest-or-walk decisions
    float timeSinceIdleWalkSwitch = 60.0f;
    bool didMove = true;
    glm::vec3 prevPos{0.0f};
    int jumps = 0;
    int maxJumps = 3;
    int updates = 0; // forward steps in the current leg
    bool isIdle = false;
    bool isJump = false;
    bool isFly = false;
    bool isFall = false;
    bool isSwim = false;
    bool isGrounded = false;
    float dragoFloat = 0.0f; // fed to "DragoFloat" while flying
    bool death = false;      // fires "Death"

    static constexpr int maxForwardSteps = 1000;

    // The animator's bools. "Stand" and "Fly" are written on every assignment; "Swim",
    // "Grounded", "Jump" and "Fall" only when the value changes. The getters return the last
    // value assigned; `idle` keeps none (the behaviour keeps isIdle itself).
    void SetIdle(bool value);
    bool swim() const { return isSwim; }
    void SetSwim(bool value);
    bool grounded() const { return isGrounded; }
    void SetGrounded(bool value);
    bool fly() const { return isFly; }
    void SetFly(bool value);
    bool jump() const { return isJump; }
    void SetJump(bool value);
    bool fall() const { return isFall; }
    void SetFall(bool value);
    void SetShift(bool value);

    void Start() override;
    void OnUpdate(float dt) override;
    void OnFixedUpdate(float dt) override;
    void MountUp(engine::Transform& rider) override;
    void Dismount() override;
    virtual void LinkingAnimator(engine::Animator* animator);

    // Starts a leg from where the dragon stands: a length from minWalk to maxWalk and one of
    // the four compass headings.
    void NewLeg();
    // Nothing of voxelLayers below the dragon (an area not loaded yet).
    bool NoGroundBelow() const;

private:
    static glm::vec3 PlayerPosition();
    void DecideRestOrWalk(float distance);
    void FaceStep(float dt, float distance);
    void StandStill(float dt);
    void TurnToward(glm::vec3 player, float dt);
    void WanderStep(float dt);
    bool TurnTowardHeading(float dt);
    void FallWithGravity(float dt);
    void FloatOnWater();
    void DungTimer(float dt);
    bool PlaceDropping();
    void RiddenStep(float dt);
    void FireStep();
    void PushBody(const engine::ControllerColliderHit& hit) const;
    void WriteBool(int hash, bool value, bool& kept, bool onlyOnChange);
};
