/*
 * Runs a companion pony that wanders by itself and can hang from a rider. OnUpdate settles the
 * vertical speed on landing and on leaving the ground; OnFixedUpdate runs one wander step and then
 * sets the walk animation from the distance covered. Wander steps talk to one another through
 * fields: a move that gets nowhere clears didMove, the next forward step turns that into
 * jumpRequest, and the next grounded step spends it on a hop. Start must come first, because it
 * fetches the controller without which both updates return at once. MountUp disables that
 * controller and clears canMove; Dismount undoes both.
 */
#include "creatures/RuPonyController.h"

#include "creatures/Creature.h"
#include "creatures/CreatureTemplates.h"
#include "creatures/PonyAnimations.h"
#include "creatures/WanderSteps.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Visibility.h"
#include "game/GameManager.h"

#include <algorithm>
#include <glm/glm.hpp>

namespace {

const int kFlying = engine::Animator::StringToHash("Flying");
// Faster than this (units a second) counts as moving, for the walk's pace.
constexpr float kMovingSpeed = 0.5f;

// Falls back to a plain phrase when there is no record or the record has no name, so the log calls
// need no null checks.
std::string NameOf(const Creature* creature) {
    return creature && creature->CreatureName ? *creature->CreatureName : std::string("the pony");
}

} // namespace

void RuPonyController::Start() {
    controller = gameObject().GetComponent<engine::CharacterController>();
    ponyAnim = gameObject().GetComponent<engine::Animator>();
    if (controller)
        controller->onControllerColliderHit = [this](const engine::ControllerColliderHit& hit) {
            PushBody(hit);
        };
    NewLeg();
    currentPoopTime = engine::Random::Range(minPoopTime, maxPoopTime);
    timeSinceLastPoop = 0.0f;
    prevPos = transform().position();
    SetWalking(false);
    // The template's own record is shared by every pony made and never spawned (icons); only
    // a living pony's record gets the listener.
    if (creature && creature != CreatureTemplates::PonyRecord())
        creature->MaxHappiness.push_back([self = engine::Weak<RuPonyController>(this)] {
            // The listener stays in the record's list, so it holds the pony weakly and does
            // nothing once the pony is gone.
            if (self)
                self->ShowHearts();
        });
}

void RuPonyController::NewLeg() {
    startPos = transform().position();
    distanceToWalk = engine::Random::Range(minWalk, maxWalk);
    // A draw of 3 gives a heading of 270 degrees. The jump and step counters are left alone here;
    // WanderStep clears them when the body starts to turn.
    targetRotation = {0.0f, static_cast<float>(engine::Random::Range(0, 4) * 90), 0.0f};
}

void RuPonyController::ShowHearts() {
    if (!heartParticles)
        return;
    heartParticles->Clear();
    heartParticles->Play();
    engine::log::Info("creatures", "hearts burst from {}: it is full of happiness",
                      NameOf(creature));
}

void RuPonyController::OnUpdate(float dt) {
    if (!controller)
        return;
    const bool groundedNow = controller->isGrounded();
    if (!previouslyGrounded && groundedNow) {
        moveDir.y = 0.0f;
        jumping = false;
    }
    // The pony walked off an edge. Without this the fall would start at the stick-to-ground speed,
    // 10 units a second downward, instead of at rest.
    if (!groundedNow && previouslyGrounded && !jumping)
        moveDir.y = 0.0f;
    previouslyGrounded = groundedNow;
    if (ponyRenderer && gameManager && engine::IsVisibleToAnyCamera(*ponyRenderer))
        gameManager->SetTargetPony(this);
    // The record is updated from here, so it gets no update from a pony without a controller.
    if (creature)
        creature->OnUpdate(dt);
}

void RuPonyController::OnFixedUpdate(float dt) {
    if (!controller)
        return;
    const glm::vec3 before = transform().position();
    // With no ground loaded below, a step would let the pony drop out of the world. The ray is
    // tested last, so a ridden or chatting pony costs no cast.
    if (canMove && !Chatting && !WanderSteps::NoGroundBelow(transform(), voxelLayers))
        WanderStep(dt);
    // Ridden, it walks as its rider moves.
    const glm::vec3 now = transform().position();
    // The speed comes from the distance really covered, so a pony stuck against a wall stands
    // still: 0.16 units in 0.02 s is 8 units a second and counts as walking. Height counts too, so
    // a fall also plays the walk.
    if (dt > 0.0f)
        SetWalking(glm::distance(before, now) / dt > kMovingSpeed);
}

void RuPonyController::WanderStep(float dt) {
    float input = 0.0f;
    const glm::vec3 at = transform().position();
    if (WanderSteps::TurnTowardHeading(transform(), targetRotation.y, rotationSpeed, dt)) {
        jumps = 0;
        didMove = true;
        updates = 0;
    } else if (glm::distance(startPos, at) <= distanceToWalk) {
        ++updates;
        input = 1.0f;
        if (!didMove)
            jumpRequest = true;
    } else {
        NewLeg();
    }
    // Gives up a leg that is blocked or takes too long. If the new heading equals the old one
    // there is no turn to clear the counters, so the next step draws again until the heading
    // differs.
    if (jumps >= maxJumps || updates > maxForwardSteps)
        NewLeg();
    const glm::vec3 horizontal = transform().forward() * input * walkSpeed;
    moveDir.x = horizontal.x;
    moveDir.z = horizontal.z;
    if (controller->isGrounded()) {
        // The steady downward push keeps the capsule in contact on slopes and steps. A jump asked
        // for in the air stays pending until this branch runs.
        moveDir.y = -stickToGroundForce;
        if (jumpRequest) {
            moveDir.y = jumpSpeed;
            jumpRequest = false;
            jumping = true;
            ++jumps;
        }
    } else {
        moveDir += engine::Physics::gravity() * gravityMultiplier * dt;
    }
    // It never sinks below its lowest height: the last step down stops there, not past it.
    if (moveDir.y < 0.0f)
        moveDir.y = at.y <= lowestHeight ? 0.0f : std::max(moveDir.y, (lowestHeight - at.y) / dt);
    // At height 7.4 with a fall speed of 10 and dt 0.02, the speed is cut to 5, so this move ends
    // at 7.3. The flags are stored after the call; a hit reported during Move still sees those of
    // the move before.
    collisionFlags = controller->Move(moveDir * dt);
    const glm::vec3 now = transform().position();
    didMove = glm::distance(prevPos, now) >= 0.01f;
    prevPos = now;
    DungTimer(dt);
}

// As the dragon's: a due dropping waits until there is ground under the hooves.
void RuPonyController::DungTimer(float dt) {
    if (!(currentPoopTime < timeSinceLastPoop)) {
        timeSinceLastPoop += dt;
        return;
    }
    // On failure the timer stays past its limit, so the next wander step tries again. The clock
    // runs only in wander steps and stands still during a ride or a chat.
    if (!WanderSteps::PlaceDropping(transform(), controller, NameOf(creature)))
        return;
    timeSinceLastPoop = 0.0f;
    currentPoopTime = engine::Random::Range(minPoopTime, maxPoopTime);
}

void RuPonyController::PushBody(const engine::ControllerColliderHit& hit) const {
    // Standing on a body is no push; only a bump is.
    if (collisionFlags == engine::CollisionFlags::Below)
        return;
    engine::PushHitBody(hit, 0.1f);
}

void RuPonyController::SetWalking(bool walking) {
    // Acts on a change only; otherwise Play would rewind the clip on every standing step.
    if (!ponyAnim || walking == walking_)
        return;
    walking_ = walking;
    ponyAnim->speed = walking ? 1.0f : 0.0f;
    // Standing: the walk's first frame, legs straight.
    if (!walking && !ponyAnim->GetBool(kFlying))
        ponyAnim->Play(PonyAnimations::walkState);
}

void RuPonyController::MountUp(engine::Transform& rider) {
    // The capsule goes off before the pony is attached, so from here the rider's transform alone
    // moves it.
    if (controller)
        controller->SetEnabled(false);
    canMove = false;
    transform().SetParent(&rider, false);
    transform().SetLocalPosition(riddenOffset);
    transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    prevPos = transform().position();
    if (Flying) {
        if (ponyAnim)
            ponyAnim->SetBool(kFlying, true);
        if (FlyingParticles)
            FlyingParticles->Play();
    }
    engine::log::Info("creatures", "mounted {} ({} kind)", NameOf(creature),
                      Flying ? "a flying" : "a walking");
}

void RuPonyController::Dismount() {
    // Only the heading is kept. Pitch and roll taken over from the rider are dropped, so the pony
    // stands upright.
    const float yaw = transform().eulerAngles().y;
    transform().SetParent(nullptr, true);
    transform().SetEulerAngles({0.0f, yaw, 0.0f});
    if (controller)
        controller->SetEnabled(true);
    // The old leg is still in force: if the ride ended farther from startPos than distanceToWalk,
    // the pony turns to the old heading and then draws a new leg.
    canMove = true;
    prevPos = transform().position();
    if (Flying) {
        if (ponyAnim)
            ponyAnim->SetBool(kFlying, false);
        if (FlyingParticles)
            FlyingParticles->Stop();
    }
    const glm::vec3 at = transform().position();
    engine::log::Info("creatures", "dismounted {} at ({:.1f}, {:.1f}, {:.1f})", NameOf(creature),
                      at.x, at.y, at.z);
}
