/*
 * Connects a CharacterMotor, which does the sweeping and sliding, to a game object's transform and
 * collider. Move first takes in any change game code made to the transform, lets the motor travel,
 * writes the result back and then reports the contacts. The motor holds the shape and position, so
 * the setters here edit a copy of its shape and hand it back whole.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

GameObject* ControllerColliderHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

Rigidbody* ControllerColliderHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

// The impulse ignores the body's mass here: a velocity of (3, 0, 0) with factor 0.5 gives (1.5, 0,
// 0).
void PushHitBody(const ControllerColliderHit& hit, float factor) {
    Rigidbody* body = hit.rigidbody();
    if (!body || body->isKinematic || !hit.controller)
        return;
    body->AddForceAtPosition(hit.controller->velocity() * factor, hit.point, ForceMode::Impulse);
}

CharacterController::CharacterController()
    : motor_(std::make_unique<physics::CharacterMotor>(Physics::World(), physics::CharacterShape{},
                                                       glm::vec3(0.0f), false)) {
    Adopt(motor_->body(), false);
}

// The motor removes its capsule from the world itself.
CharacterController::~CharacterController() = default;

// Only a transform that game code moved counts as a teleport; the controller's own moves
// leave the two equal.
void CharacterController::PlaceBody(glm::vec3 position, glm::quat) {
    // SetPosition also makes the motor check for overlap before its next move, work that an
    // unchanged position avoids.
    if (position != motor_->position())
        motor_->SetPosition(position);
}

CollisionFlags CharacterController::Move(glm::vec3 motion) {
    if (!isActiveAndEnabled())
        return CollisionFlags::None;
    Physics::PrepareMove();
    SyncPose(); // game code may have put the object somewhere else since the last move
    const glm::vec3 before = motor_->position();
    const CollisionFlags flags = motor_->Move(motion, Time::deltaTime());
    const glm::vec3 after = motor_->position();
    if (after != before) {
        transform().SetPosition(after);
        SyncPose();
    }
    // Runs after the transform is updated, so handlers see the object at its new place. A surface
    // met by several sweeps of one move is passed on once for each.
    if (onControllerColliderHit) {
        for (const physics::CharacterContact& contact : motor_->contacts()) {
            auto* collider = static_cast<Collider*>(Physics::World().GetOwner(contact.body));
            onControllerColliderHit({this, collider, contact.point, contact.normal,
                                     contact.moveDirection, contact.moveLength});
        }
    }
    return flags;
}

// Takes a plain function pointer, so the lambdas passed in cannot capture; the new value travels
// as the second argument.
void CharacterController::Reshape(void (*change)(physics::CharacterShape&, float), float value) {
    physics::CharacterShape shape = motor_->shape();
    change(shape, value);
    motor_->SetShape(shape);
}

void CharacterController::SetRadius(float radius) {
    Reshape([](physics::CharacterShape& s, float v) { s.radius = v; }, radius);
}
void CharacterController::SetHeight(float height) {
    Reshape([](physics::CharacterShape& s, float v) { s.height = v; }, height);
}
void CharacterController::SetStepOffset(float stepOffset) {
    Reshape([](physics::CharacterShape& s, float v) { s.stepOffset = v; }, stepOffset);
}
void CharacterController::SetSlopeLimit(float degrees) {
    Reshape([](physics::CharacterShape& s, float v) { s.slopeLimit = v; }, degrees);
}
void CharacterController::SetSkinWidth(float skinWidth) {
    Reshape([](physics::CharacterShape& s, float v) { s.skinWidth = v; }, skinWidth);
}
void CharacterController::SetMinMoveDistance(float distance) {
    Reshape([](physics::CharacterShape& s, float v) { s.minMoveDistance = v; }, distance);
}

// Does the same steps as Reshape, whose single float cannot carry a vector.
void CharacterController::SetCenter(glm::vec3 center) {
    physics::CharacterShape shape = motor_->shape();
    shape.center = center;
    motor_->SetShape(shape);
}

} // namespace engine
