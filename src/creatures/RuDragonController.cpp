/*
 * Runs a dragon in two rhythms: OnUpdate notices landings and offers the dragon as the panel's
 * target, while OnFixedUpdate chooses how it moves. A free dragon faces a near player, rests or
 * wanders in straight legs; a ridden one is carried by its rider's transform and only has its
 * animation and fire handled. moveDir carries the vertical speed from step to step, and the state
 * flags are mirrored to the animator by the Set methods. Start has to find the controller first,
 * as both rhythms return without one. MountUp and Dismount switch between the two modes through
 * canMove.
 */
#include "creatures/RuDragonController.h"

#include "creatures/Creature.h"
#include "creatures/WanderSteps.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Visibility.h"
#include "game/GameManager.h"
#include "generation/TerrainGen.h"
#include "player/RuFirstPersonController.h"

#include <cmath>
#include <glm/glm.hpp>
#include <limits>
#include <optional>

namespace {

// A ridden walking dragon walks while its rider moves faster than this (units a second).
constexpr float kRiddenWalkSpeed = 0.5f;

// Hashed once, so that the writes in each step need no strings. The names have to match the
// animator controller's parameters.
const int kStand = engine::Animator::StringToHash("Stand");
const int kSwim = engine::Animator::StringToHash("Swim");
const int kGrounded = engine::Animator::StringToHash("Grounded");
const int kFly = engine::Animator::StringToHash("Fly");
const int kJump = engine::Animator::StringToHash("Jump");
const int kFall = engine::Animator::StringToHash("Fall");
const int kShift = engine::Animator::StringToHash("Shift");
const int kVertical = engine::Animator::StringToHash("Vertical");
const int kDragoFloat = engine::Animator::StringToHash("DragoFloat");
const int kDeath = engine::Animator::StringToHash("Death");

std::string NameOf(const Creature* creature) {
    return creature && creature->CreatureName ? *creature->CreatureName : std::string("a dragon");
}

} // namespace

// Animator properties ----------------------------------------------------------------------------

void RuDragonController::WriteBool(int hash, bool value, bool& kept, bool onlyOnChange) {
    // With onlyOnChange an unchanged value never reaches the animator. Otherwise the flag is
    // stored even when there is no animator, because the movement code reads it too.
    if (onlyOnChange && kept == value)
        return;
    kept = value;
    if (ponyAnim)
        ponyAnim->SetBool(hash, value);
}

void RuDragonController::SetIdle(bool value) {
    // A throwaway copy takes the place of a kept flag: isIdle is not touched here, so callers that
    // mean to change the state set it themselves.
    bool unkept = value;
    WriteBool(kStand, value, unkept, false);
}
void RuDragonController::SetSwim(bool value) {
    WriteBool(kSwim, value, isSwim, true);
}
void RuDragonController::SetGrounded(bool value) {
    WriteBool(kGrounded, value, isGrounded, true);
}
void RuDragonController::SetFly(bool value) {
    WriteBool(kFly, value, isFly, false);
}
void RuDragonController::SetJump(bool value) {
    WriteBool(kJump, value, isJump, true);
}
void RuDragonController::SetFall(bool value) {
    WriteBool(kFall, value, isFall, true);
}
void RuDragonController::SetShift(bool value) {
    bool unkept = value;
    WriteBool(kShift, value, unkept, false);
}

// Sends the pace to the animator: 0 at rest, 70% in water. A walkSpeed of 2 gives 2 while walking
// and 1.4 while swimming.
void RuDragonController::LinkingAnimator(engine::Animator* animator) {
    if (!animator)
        return;
    const float moving = isIdle ? 0.0f : 1.0f;
    const float water = isSwim ? 0.7f : 1.0f;
    animator->SetFloat(kVertical, std::abs(walkSpeed * moving * water));
    if (isFly)
        animator->SetFloat(kDragoFloat, dragoFloat);
    if (death)
        animator->SetTrigger(kDeath);
}

// Start and per frame ---------------------------------------------------------------------------

void RuDragonController::Start() {
    controller = gameObject().GetComponent<engine::CharacterController>();
    ponyAnim = gameObject().GetComponent<engine::Animator>();
    if (controller)
        controller->onControllerColliderHit = [this](const engine::ControllerColliderHit& hit) {
            PushBody(hit);
        };
    NewLeg();
    currentPoopTime = engine::Random::Range(minPoopTime, maxPoopTime);
    timeSinceLastPoop = 0.0f;
    timeBetweenIdleWalk = static_cast<float>(engine::Random::Range(30, 60));
}

// Starts a leg at the present spot, with a random length and a heading that is a multiple of 90
// degrees. The counters jumps and updates are left alone: WanderStep clears them while turning, so
// after a leg was given up, a new one that needs no turn is replaced in the next step.
void RuDragonController::NewLeg() {
    startPos = transform().position();
    distanceToWalk = engine::Random::Range(minWalk, maxWalk);
    targetRotation = {0.0f, static_cast<float>(engine::Random::Range(0, 4) * 90), 0.0f};
}

void RuDragonController::OnUpdate(float dt) {
    if (!controller)
        return;
    const bool groundedNow = controller->isGrounded();
    // Landing ends the jump and drops the speed gathered in the fall.
    if (!previouslyGrounded && groundedNow) {
        moveDir.y = 0.0f;
        jumping = false;
    }
    // Stepping off an edge starts the fall from rest.
    if (!groundedNow && previouslyGrounded && !jumping)
        moveDir.y = 0.0f;
    // Stored last, since both tests above compare with the previous frame's value.
    previouslyGrounded = groundedNow;
    if (dragonRenderer && gameManager && engine::IsVisibleToAnyCamera(*dragonRenderer))
        gameManager->SetTargetPony(this);
    if (creature)
        creature->OnUpdate(dt);
}

// Per physics step ------------------------------------------------------------------------------

glm::vec3 RuDragonController::PlayerPosition() {
    if (RuFirstPersonController::Instance)
        return RuFirstPersonController::Instance->transform().position();
    // Without a player the distance comes out infinite, so the dragon is never "near" and goes on
    // resting or wandering.
    return glm::vec3(std::numeric_limits<float>::infinity());
}

void RuDragonController::OnFixedUpdate(float dt) {
    if (!controller)
        return;
    // Cleared at the start of each step and set again only by FallWithGravity, so the jump flag
    // lasts a single step.
    SetJump(false);
    SetGrounded(canMove && controller->isGrounded());
    timeSinceIdleWalkSwitch += dt;
    const glm::vec3 player = PlayerPosition();
    const float distance = glm::distance(player, transform().position());
    DecideRestOrWalk(distance);
    if (NoGroundBelow()) {
        // Held in place without a Move call, so no gravity builds up and the dragon cannot drop
        // where there is nothing to land on.
        if (canMove) {
            moveDir = glm::vec3(0.0f);
            SetGrounded(true);
            SetFall(false);
        }
    } else if (distance <= nearPlayer) {
        if (canMove)
            FaceStep(dt, distance);
    } else if (canMove && !Chatting) {
        // A chatting dragon beyond nearPlayer gets neither branch and stays exactly where it is.
        if (isIdle)
            StandStill(dt);
        else
            WanderStep(dt);
    }
    // Outside the chain above, because a ridden dragon needs its step whether or not there is
    // ground below.
    if (!canMove)
        RiddenStep(dt);
    // Comes after the movement so that the pace reflects this step's isIdle and isSwim.
    LinkingAnimator(ponyAnim);
}

void RuDragonController::DecideRestOrWalk(float distance) {
    // The clock runs on while a decision is blocked. If 40 seconds were drawn and the player
    // stayed near for 55, the choice falls in the first step after the player leaves in which the
    // dragon is grounded.
    if (!isGrounded || isSwim || distance <= nearPlayer || !canMove ||
        timeSinceIdleWalkSwitch < timeBetweenIdleWalk)
        return;
    timeSinceIdleWalkSwitch = 0.0f;
    timeBetweenIdleWalk = static_cast<float>(engine::Random::Range(30, 60));
    if (engine::Random::Range(0, 2) == 0) {
        isIdle = true;
        moveDir = glm::vec3(0.0f);
        SetGrounded(true);
        SetFall(false);
        SetIdle(true);
    } else {
        isIdle = false;
        SetIdle(false);
    }
}

bool RuDragonController::NoGroundBelow() const {
    return WanderSteps::NoGroundBelow(transform(), voxelLayers);
}

// Held to the ground, or floating at the surface; the near and the resting states share it.
void RuDragonController::StandStill(float dt) {
    SetGrounded(true);
    SetFall(false);
    // A steady push downwards keeps the controller in contact with the ground.
    moveDir = {0.0f, -stickToGroundForce, 0.0f};
    if (transform().position().y <= TerrainGen::waterHeight - 0.1f) {
        moveDir.y = 0.0f;
        SetSwim(true);
        SetGrounded(true);
        // Only the animator's flag is cleared; isIdle stays, so the dragon still counts as
        // resting.
        SetIdle(false);
    } else {
        SetSwim(false);
    }
    controller->Move(moveDir * dt);
}

void RuDragonController::FaceStep(float dt, float /*distance*/) {
    StandStill(dt);
    // StandStill has just updated isSwim, so it has to run first; a floating dragon keeps its
    // swimming pose.
    if (!isSwim) {
        isIdle = true;
        SetIdle(true);
    }
    TurnToward(PlayerPosition(), dt);
    // Drops a jump left over from wandering, which would otherwise go off once the player walks
    // away.
    jumpRequest = false;
}

void RuDragonController::TurnToward(glm::vec3 player, float dt) {
    const glm::vec3 at = transform().position();
    // The height is left out, so the dragon turns without tilting towards a player above or below
    // it.
    const glm::vec3 direction{player.x - at.x, 0.0f, player.z - at.z};
    // A player straight above or below gives no direction, and normalising a zero vector would
    // yield NaN.
    if (glm::length(direction) < 1e-6f)
        return;
    const glm::quat from = transform().rotation();
    glm::quat to = engine::LookRotation(glm::normalize(direction));
    // q and -q are the same rotation, but glm::mix does not pick the shorter way round; flipping
    // the sign does.
    if (glm::dot(from, to) < 0.0f)
        to = -to;
    // A share of the remaining turn, so the motion eases out: a rotationSpeed of 2 and a step of
    // 0.02 cover 4% of it. The clamp prevents overshooting in long steps.
    const float t = glm::clamp(rotationSpeed * dt, 0.0f, 1.0f);
    transform().SetRotation(glm::normalize(glm::mix(from, to, t)));
}

void RuDragonController::WanderStep(float dt) {
    float input = 0.0f;
    const glm::vec3 at = transform().position();
    if (TurnTowardHeading(dt)) {
        jumps = 0;
        didMove = true;
        updates = 0;
    } else if (glm::distance(startPos, at) <= distanceToWalk) {
        ++updates;
        input = 1.0f;
        // Less than 0.01 units covered in the previous step counts as being blocked, and asks for
        // a jump.
        if (!didMove)
            jumpRequest = true;
    } else {
        NewLeg();
    }
    // Gives up a leg whose length may never be reached, after too many jumps or too many steps
    // forward.
    if (jumps >= maxJumps || updates > maxForwardSteps)
        NewLeg();
    const glm::vec3 horizontal = transform().forward() * input * walkSpeed;
    // Only x and z are replaced; y has to survive, as it holds the speed of a fall or jump.
    moveDir.x = horizontal.x;
    moveDir.z = horizontal.z;
    FallWithGravity(dt);
    // Has to follow FallWithGravity, whose downward speed it cancels, and precede Move, which uses
    // the result.
    FloatOnWater();
    controller->Move(moveDir * dt);
    const glm::vec3 now = transform().position();
    // Measured in three dimensions, so rising or falling counts as movement too.
    didMove = glm::distance(prevPos, now) >= 0.01f;
    prevPos = now;
    DungTimer(dt);
    SetFall(!(isGrounded || isSwim));
}

// True while the dragon is still turning to the leg's heading (it does not walk then).
bool RuDragonController::TurnTowardHeading(float dt) {
    return WanderSteps::TurnTowardHeading(transform(), targetRotation.y, rotationSpeed, dt);
}

void RuDragonController::FallWithGravity(float dt) {
    if (!isGrounded) {
        // Adds up over the steps: gravity of -10, a multiplier of 2 and steps of 0.02 change y by
        // -0.4 each time.
        moveDir += engine::Physics::gravity() * gravityMultiplier * dt;
        return;
    }
    moveDir.y = -stickToGroundForce;
    if (!jumpRequest)
        return;
    SetJump(true);
    // Replaces the push to the ground, so a jump can only start from a grounded step.
    moveDir.y = jumpSpeed;
    jumpRequest = false;
    // Tells OnUpdate that leaving the ground was intended; it would otherwise zero the upward
    // speed.
    jumping = true;
    ++jumps;
}

void RuDragonController::FloatOnWater() {
    // Only downward motion is stopped, so a jump can still lift the dragon out of the water.
    if (moveDir.y < 0.0f && transform().position().y <= TerrainGen::waterHeight - 0.1f) {
        moveDir.y = 0.0f;
        SetSwim(true);
        SetGrounded(true);
    } else {
        SetSwim(false);
    }
}

// Due while the dragon is in the air or afloat, a dropping waits until there is ground under
// its feet.
void RuDragonController::DungTimer(float dt) {
    // The clock advances only in wandering steps and stops once due. It restarts only after a
    // dropping was placed, so a failed attempt is repeated in the next wandering step.
    if (!(currentPoopTime < timeSinceLastPoop)) {
        timeSinceLastPoop += dt;
        return;
    }
    if (!PlaceDropping())
        return;
    timeSinceLastPoop = 0.0f;
    currentPoopTime = engine::Random::Range(minPoopTime, maxPoopTime);
}

bool RuDragonController::PlaceDropping() {
    return WanderSteps::PlaceDropping(transform(), controller, NameOf(creature));
}

void RuDragonController::RiddenStep(float dt) {
    // A walking kind walks while its rider moves, and stands while the rider stands.
    if (!Flying && dt > 0.0f) {
        const glm::vec3 now = transform().position();
        // Speed from the distance covered: 0.02 units in a 0.02 second step is 1 unit a second, so
        // it walks; 0.005 units is 0.25, so it stands. The test of dt above keeps the division
        // valid.
        const bool moving = glm::distance(prevPos, now) / dt > kRiddenWalkSpeed;
        prevPos = now;
        // The two are opposites, so being equal means isIdle is out of date; the animator is
        // written only then.
        if (moving == isIdle) {
            isIdle = !moving;
            SetIdle(isIdle);
        }
    }
    FireStep();
}

void RuDragonController::FireStep() {
    if (!fire)
        return;
    const bool held = engine::Input::GetButton("Fire");
    // Comparing with isPlaying makes Play, Stop and their log lines happen once per press or
    // release.
    if (held && !fire->isPlaying()) {
        fire->Play();
        engine::log::Info("creatures", "{} breathes fire", NameOf(creature));
    } else if (!held && fire->isPlaying()) {
        fire->Stop();
        engine::log::Info("creatures", "{} stops breathing fire", NameOf(creature));
    }
}

void RuDragonController::PushBody(const engine::ControllerColliderHit& hit) const {
    engine::PushHitBody(hit, 0.1f);
}

// Riding ----------------------------------------------------------------------------------------

void RuDragonController::MountUp(engine::Transform& rider) {
    // From here on the rider's transform moves the dragon, so its own controller must not.
    if (controller)
        controller->SetEnabled(false);
    canMove = false;
    transform().SetParent(&rider, false);
    transform().SetLocalPosition(riddenOffset);
    transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Taken after the move to the rider; otherwise the first ridden step would read that jump as
    // speed and start the walk.
    prevPos = transform().position();
    if (Flying) {
        // Set once here, since RiddenStep leaves a flying kind's idle state alone.
        SetIdle(false);
        isIdle = false;
        SetSwim(false);
        SetGrounded(false);
        SetFly(true);
        SetJump(false);
        if (FlyingParticles)
            FlyingParticles->Play();
    }
    engine::log::Info("creatures", "mounted {} ({} kind)", NameOf(creature),
                      Flying ? "a flying" : "a walking");
}

void RuDragonController::Dismount() {
    // FireStep runs only while ridden, so nothing would put out the fire later.
    if (fire)
        fire->Stop();
    // Left where it is, but upright: the camera's pitch is the rider's, not the dragon's.
    const float yaw = transform().eulerAngles().y;
    // The world pose is kept, and the yaw was read before detaching; the next line then removes
    // pitch and roll.
    transform().SetParent(nullptr, true);
    transform().SetEulerAngles({0.0f, yaw, 0.0f});
    // Switched on only once the dragon is detached and upright, so that it resumes from its final
    // pose.
    if (controller)
        controller->SetEnabled(true);
    canMove = true;
    prevPos = transform().position();
    if (Flying) {
        SetFly(false);
        if (FlyingParticles)
            FlyingParticles->Stop();
    }
    const glm::vec3 at = transform().position();
    engine::log::Info("creatures", "dismounted {} at ({:.1f}, {:.1f}, {:.1f})", NameOf(creature),
                      at.x, at.y, at.z);
}
