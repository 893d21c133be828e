/*
 * Turns input into capsule motion in two halves. The frame half turns the view, collects jump
 * requests and tracks the water; the physics half reads the move input, builds moveDir and moves
 * the capsule once. They meet in shared flags: jumpRequest waits until a physics step uses it up,
 * swim picks the vertical rule, and jumping blocks further key presses until the player lands or
 * enters water. Start must run before either half, since it fills controller and cam. The fly and
 * mounted flags are only read here.
 */
#include "player/RuFirstPersonController.h"

#include "blocks/Facing.h"
#include "blocks/PlayerLocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/DetectFocus.h"
#include "game/GameAudioController.h"
#include "generation/TerrainGen.h"
#include "player/InputFocus.h"
#include "player/WaterCells.h"

#include <glm/glm.hpp>

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};

// With no input the vector is zero, and dividing by its length would put NaN into the velocity.
glm::vec3 NormalizedOrZero(glm::vec3 v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : glm::vec3(0.0f);
}

// The normal must have unit length, or the part taken away is the wrong size.
glm::vec3 ProjectOnPlane(glm::vec3 v, glm::vec3 normal) {
    return v - normal * glm::dot(v, normal);
}

template <typename Effect>
void Switch(Effect* effect, bool on) {
    if (effect)
        effect->SetEnabled(on);
}

} // namespace

// Start ---------------------------------------------------------------------------------------

void RuFirstPersonController::Start() {
    Instance = this;
    controller = gameObject().GetComponent<engine::CharacterController>();
    controller->onControllerColliderHit = [this](const engine::ControllerColliderHit& hit) {
        PushBody(hit);
    };
    // The camera comes first: the arm is hung under it, and the look copies its levelled rotation
    // as the starting target.
    TakeCamera();
    if (arm && cam)
        arm->SetParent(&cam->transform(), false);
    playerLook.Init(transform(), cam->transform(), camHolder);
    InstallPlayerSeams();
}

void RuFirstPersonController::TakeCamera() {
    // A main camera and a camera holder must exist by now, as both are used unchecked.
    cam = engine::Camera::main();
    engine::Transform& view = cam->transform();
    view.SetParent(&camHolder->transform(), false);
    view.SetLocalPosition(kUp * cameraOffset);
    view.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void RuFirstPersonController::InstallPlayerSeams() {
    // The sources can outlive this component, so they hold a weak reference and answer zero once
    // it is gone.
    engine::Weak<engine::Component> self(this);
    Facing::SetHeadingSource([self] { return self ? self->transform().eulerAngles().y : 0.0f; });
    PlayerLocator::SetPositionSource(
        [self] { return self ? self->transform().position() : glm::vec3(0.0f); });
}

void RuFirstPersonController::OnDestroy() {
    // A controller started later has taken over Instance and both sources; clearing them here
    // would cut that one off.
    if (Instance != this)
        return;
    Instance = nullptr;
    Facing::SetHeadingSource(nullptr);
    PlayerLocator::SetPositionSource(nullptr);
}

bool RuFirstPersonController::grounded() const {
    return controller->isGrounded();
}

// Per frame -----------------------------------------------------------------------------------

void RuFirstPersonController::OnUpdate(float /*dt*/) {
    HideLocalRenderers();
    // Landing is checked before the jump key is read, so a press in the very frame of landing
    // still counts.
    CheckLanding();
    const bool screenUp = InputFocus::ScreenOverWorld();
    const bool typing = InputFocus::TextEntryFocused();
    // While a child types, the mouse that moves to the field must not turn the view.
    if (DetectFocus::focused && controlsEnabled && !screenUp && !typing)
        playerLook.LookRotation(transform(), cam->transform());
    // A press shows for one frame only, and several frames may pass before the next physics step.
    // Skipping the read while a request is pending keeps it from being overwritten with false.
    if (!typing && !screenUp && !jumpRequest && !jumping)
        jumpRequest = engine::Input::GetButtonDown("Jump");
    CheckAutoJump();
    UpdateWaterState();
}

// What a tester follows in the log: the way into the water and back onto land.
void RuFirstPersonController::LogAt(std::string_view what, glm::vec3 at) {
    engine::log::Info("player", "{} at ({:.2f}, {:.2f}, {:.2f})", what, at.x, at.y, at.z);
}

void RuFirstPersonController::HideLocalRenderers() {
    for (engine::MeshRenderer* renderer : hideForLocalPlayer)
        if (renderer)
            renderer->SetEnabled(false);
}

void RuFirstPersonController::CheckLanding() {
    const bool groundedNow = grounded();
    // Only the change from air to ground counts. previouslyGrounded starts false, so the first
    // touch after the start is a landing too.
    if (!previouslyGrounded && groundedNow) {
        jumping = false;
        GameAudioController::PlayLand();
        if (outOfWater_ && !swim)
            LogAt("back on land", transform().position());
        outOfWater_ = false;
    }
    previouslyGrounded = groundedNow;
}

void RuFirstPersonController::CheckAutoJump() {
    const glm::vec3 position = transform().position();
    // A swimmer within 1 of the water line may also step up, which is how walking against a bank
    // leads out of the water.
    const bool nearSurface = swim && position.y > TerrainGen::waterHeight - 1.0f;
    if ((!grounded() && !nearSurface) || InputFocus::ScreenOverWorld())
        return;
    if (!(engine::Input::GetAxis("Vertical") > 0.0f) && !engine::XRSettings::enabled)
        return;
    const glm::vec3 forward = transform().forward();
    // The low ray must hit and the high one must miss. With the feet at 10 the position is 10.6
    // and the rays run at 10.4 and 11.8: a single block from 10 to 11 asks for a jump, a second
    // one on top of it does not.
    if (!engine::Physics::Raycast(position - kUp * stepRayLow, forward, stepRayLength, jumpLayers))
        return;
    if (!engine::Physics::Raycast(position + kUp * stepRayHigh, forward, stepRayLength, jumpLayers))
        jumpRequest = true;
}

// Height alone would make every hole below the water line a pool: the cells must hold water.
bool RuFirstPersonController::WetAt(glm::vec3 point) const {
    // Without a world there are no cells to ask, so the height test alone decides.
    return !world || WaterCells::IsWet(*world, point);
}

void RuFirstPersonController::UpdateWaterState() {
    const glm::vec3 position = transform().position();
    const float waterHeight = TerrainGen::waterHeight;
    // The position is 0.6 above the feet, so water that reaches less than that up the body is
    // waded through, not swum in.
    if (position.y < waterHeight && WetAt(position)) {
        // A swimmer never lands, so a jump that ends in water ends on entering it; otherwise
        // Jump would never be read again and the player could not climb out.
        if (!swim) {
            jumping = false;
            LogAt("into the water", position);
        }
        // Nothing here switches the effects off again: rising above this depth leaves them on
        // until the player is out of the water. A shallow swim that never gets this deep leaves
        // wasInWater false, so it plays neither the enter nor the exit sound.
        if (position.y < waterHeight - underwaterDepth && WetAt(cam->transform().position())) {
            Switch(colorCorrection, true);
            Switch(waterEffect, true);
            Switch(waterDrop, false);
            if (!wasInWater)
                GameAudioController::PlayWaterEnter();
            wasInWater = true;
        }
        swim = true;
        return;
    }
    Switch(colorCorrection, false);
    Switch(waterEffect, false);
    if (swim) {
        LogAt("out of the water", position);
        outOfWater_ = true;
    }
    swim = false;
    if (wasInWater)
        LeaveWater();
}

void RuFirstPersonController::LeaveWater() {
    GameAudioController::PlayWaterExit();
    wasInWater = false;
    if (!waterDrop)
        return;
    waterDrop->SetEnabled(true);
    waterDrop->distortion = dropStrengthWet;
    // Leaving the water again during a fade would otherwise have two routines raising the
    // distortion at once.
    StopRoutine(dropFade_);
    dropFade_ = StartRoutine(WaterDropFade());
}

engine::Routine RuFirstPersonController::WaterDropFade() {
    // 30 per second: from wet to dry in a little under two seconds.
    while (waterDrop->distortion < dropStrengthDry) {
        waterDrop->distortion += engine::Time::deltaTime() * 0.5f * dropStrengthDry;
        co_await engine::EndOfFrame{};
    }
    waterDrop->SetEnabled(false);
}

// Per physics step ----------------------------------------------------------------------------

void RuFirstPersonController::OnFixedUpdate(float dt) {
    const bool ladder = ReadMoveRequest();
    // Climbing, flying and swimming use the request's vertical part, which laying it along the
    // ground would distort.
    if (!ladder && !fly && !swim)
        FollowGround();
    SetHorizontalVelocity();
    SetVerticalVelocity(ladder, dt);
    // With no solid collider anywhere below, the player is held level and builds up no falling
    // speed. A jump or a rise in the same step is cancelled as well.
    if (NoGroundBelow())
        moveDir.y = 0.0f;
    collisionFlags = controller->Move(moveDir * dt);
    RescueFromBelowWorld();
}

bool RuFirstPersonController::ReadMoveRequest() {
    // Cleared before the early return, so a ladder from the step before cannot keep the player
    // climbing while movement is blocked.
    climbing_ = false;
    if (!InputFocus::MovementAllowed(controlsEnabled)) {
        if (moveRequestSpeed != 0.0f) {
            moveRequest = glm::vec3(0.0f);
            moveRequestSpeed = 0.0f;
        }
        // Returning false lets go of a ladder: while movement is blocked, gravity acts on a
        // climber who is not flying or swimming.
        return false;
    }
    float speed = mounted ? runSpeed : walkSpeed;
    glm::vec2 input(engine::Input::GetAxis("Horizontal"), engine::Input::GetAxis("Vertical"));
    if (engine::XRSettings::enabled)
        input.y = 1.0f; // in the headset the player always walks forward
    // Forward and sideways together, (1, 1), become (0.71, 0.71), so a diagonal is no faster; a
    // shorter push keeps its length.
    if (glm::length(input) > 1.0f)
        input = glm::normalize(input);
    bool ladder = false;
    const glm::vec3 direction = WantedDirection(input, ladder);
    if (engine::XRSettings::enabled)
        speed *= 0.6f;
    moveRequest = direction;
    moveRequestSpeed = speed;
    return ladder;
}

glm::vec3 RuFirstPersonController::WantedDirection(glm::vec2 input, bool& ladder) {
    const glm::vec3 right = transform().right() * input.x;
    if (fly || swim)
        return cam->transform().forward() * input.y + right; // looking up while pushing rises
    ladder = FacingLadder();
    // Half a push walks into a ladder standing on the ground; a full push climbs it.
    climbing_ = ladder && !(grounded() && input.y < 1.0f);
    return (climbing_ ? kUp : transform().forward()) * input.y + right;
}

bool RuFirstPersonController::FacingLadder() const {
    // The ray starts at the centre line and the radius is 0.35, so a ladder is noticed 0.15 beyond
    // the capsule. It runs 0.6 above the feet, so climbing stops once that height passes the
    // ladder's top.
    return engine::Physics::Raycast(transform().position(), transform().forward(), ladderRayLength,
                                    ladderLayers)
        .has_value();
}

void RuFirstPersonController::FollowGround() {
    const auto hit =
        engine::Physics::SphereCast(transform().position(), controller->radius(), kDown,
                                    controller->height() / 2.0f, engine::Layers::kAll, true);
    // The result has length 1 for any real push, so over ground a half push walks at full speed.
    // Going up a 45 degree slope, (0, 0, 1) becomes (0, 0.71, 0.71), and 5 along the slope is
    // about 3.5 forwards.
    if (hit)
        moveRequest = NormalizedOrZero(ProjectOnPlane(moveRequest, hit->normal));
}

void RuFirstPersonController::SetHorizontalVelocity() {
    // The y part is left alone, because in the air it carries the falling speed from step to step.
    moveDir.x = moveRequest.x * moveRequestSpeed;
    moveDir.z = moveRequest.z * moveRequestSpeed;
    if ((moveDir.x == 0.0f && moveDir.z == 0.0f) || !grounded())
        GameAudioController::StopWalk();
    else
        GameAudioController::PlayWalk();
}

void RuFirstPersonController::SetVerticalVelocity(bool ladder, float dt) {
    // Walking into a ladder on the ground keeps to the ground: with no downward push the next
    // step would not count as grounded any more, and half a push would start to climb.
    if (ladder && climbing_) {
        moveDir.y = moveRequest.y * moveRequestSpeed; // no gravity: without input it hangs
    } else if (swim || fly) {
        moveDir.y = moveRequest.y * moveRequestSpeed;
        // The same 1 below the water line as in CheckAutoJump, so a step found there can be taken
        // here. Deeper down the request stays pending.
        if (swim && transform().position().y > TerrainGen::waterHeight - 1.0f && jumpRequest) {
            jumpRequest = false;
            jumping = true;
            moveDir.y = jumpSpeed; // out of the water at the surface
        }
        // This applies to flying too, and adds to the jump at the surface: with the key still
        // held, that step rises at 7 + 3 = 10.
        if (engine::Input::GetButton("Jump") && !InputFocus::ScreenOverWorld())
            moveDir.y += swimRiseBoost;
    } else if (grounded()) {
        // The push keeps the capsule touching the ground so that it still counts as grounded after
        // the move. It is assigned, not added, which also wipes out the speed of the fall.
        moveDir.y = -stickToGroundForce;
        if (jumpRequest) {
            jumpRequest = false;
            jumping = true;
            moveDir.y = jumpSpeed;
        }
    } else {
        // Gravity adds up over the steps, and the multiplier makes the fall faster without
        // touching the gravity of other bodies.
        moveDir += engine::Physics::gravity() * gravityMultiplier * dt;
    }
}

bool RuFirstPersonController::NoGroundBelow() const {
    // The ray starts 1.1 above the feet and uses the walking mask, so ladders and plants do not
    // count as ground.
    return !engine::Physics::Raycast(transform().position() + kUp * 0.5f, kDown,
                                     engine::Physics::kInfinity, voxelLayers);
}

void RuFirstPersonController::RescueFromBelowWorld() {
    const glm::vec3 position = transform().position();
    // Checked after the move, on the height just reached: a fall to (12, -0.1, 7) continues from
    // (12, 50, 10).
    if (position.y < 0.0f)
        transform().SetPosition({position.x, rescueHeight, position.z + rescueNorth});
}

void RuFirstPersonController::PushBody(const engine::ControllerColliderHit& hit) const {
    engine::PushHitBody(hit, 0.1f);
}
