#pragma once

#include "creatures/RuAIController.h"
#include "engine/physics/CollisionFlags.h"
#include "engine/physics/Layers.h"

#include <glm/vec3.hpp>

namespace engine {
class Animator;
class CharacterController;
class MeshRenderer;
class ParticleSystem;
struct ControllerColliderHit;
} // namespace engine

// The pony companion, simpler than a dragon: it wanders in short straight legs along the
// compass directions, without resting, without swimming and without heeding the player, hops
// over what blocks it and never sinks below y = 7.3 (it wades the shallow sea). While chatted
// with or given love it stands still. Ridden, it hangs under the player's camera and walks as
// the rider moves; it breathes no fire. Hearts burst from it whenever its happiness is full.
// The creature manager calls OnUpdate and OnFixedUpdate.
class RuPonyController : public RuAIController {
public:
    static constexpr glm::vec3 riddenOffset{0.0f, -1.95f, 0.62f};
    static constexpr float lowestHeight = 7.3f;

    float walkSpeed = 8.0f;
    float runSpeed = 12.0f; // not read by the behaviour
    float jumpSpeed = 7.0f;
    float gravityMultiplier = 2.0f;
    float stickToGroundForce = 10.0f;
    float rotationSpeed = 3.0f;
    float minWalk = 2.0f;
    float maxWalk = 20.0f;
    float minPoopTime = 100.0f;
    float maxPoopTime = 300.0f;
    int maxJumps = 3;
    engine::MeshRenderer* ponyRenderer = nullptr; // its visibility makes it a target
    engine::ParticleSystem* heartParticles = nullptr;
    engine::ParticleSystem* FlyingParticles = nullptr; // optional
    engine::LayerMask voxelLayers = engine::Layers::kAll;
    engine::CollisionFlags collisionFlags = engine::CollisionFlags::None; // of the last move

    engine::CharacterController* controller = nullptr;
    engine::Animator* ponyAnim = nullptr;
    bool canMove = true; // false while ridden
    bool jumping = false;
    bool previouslyGrounded = false;
    bool jumpRequest = false;
    bool didMove = true;
    glm::vec3 moveDir{0.0f};
    glm::vec3 targetRotation{0.0f}; // Euler degrees of the leg's heading: (0, k * 90, 0)
    glm::vec3 startPos{0.0f};
    glm::vec3 prevPos{0.0f};
    float distanceToWalk = 0.0f;
    float currentPoopTime = 0.0f;
    float timeSinceLastPoop = 0.0f;
    int jumps = 0;
    int updates = 0; // forward steps in the current leg
    static constexpr int maxForwardSteps = 1000;

    void Start() override;
    void OnUpdate(float dt) override;
    void OnFixedUpdate(float dt) override;
    void MountUp(engine::Transform& rider) override;
    void Dismount() override;

    // Starts a leg from where the pony stands: a length from minWalk to maxWalk and one of the
    // four compass headings.
    void NewLeg();
    // Clears and plays the hearts (the full-happiness listener).
    void ShowHearts();

private:
    void WanderStep(float dt);
    void DungTimer(float dt);
    void PushBody(const engine::ControllerColliderHit& hit) const;
    // The walk plays at its pace while the pony (or its rider) moves, and stands otherwise.
    void SetWalking(bool walking);

    bool walking_ = false;
};
