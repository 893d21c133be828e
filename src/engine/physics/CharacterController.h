#pragma once

#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFlags.h"

#include <functional>
#include <glm/vec3.hpp>
#include <memory>

namespace engine {

class CharacterController;

// One surface the controller touched during a move.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 moveDirection{0.0f};
    float moveLength = 0.0f;

    GameObject* gameObject() const;
    Rigidbody* rigidbody() const;
};

// Gives a non-kinematic rigid body that a controller bumped into an impulse of the controller's
// velocity times `factor` at the contact point; other surfaces are left alone.
void PushHitBody(const ControllerColliderHit& hit, float factor);

// An upright capsule moved by Move, which slides it along what it meets instead of passing
// through. It is a collider too: rays hit it, and other controllers bump into it. The capsule
// keeps its upright axis whatever the object's rotation; the object's scale does not apply.
class CharacterController : public Collider {
public:
    CharacterController();
    ~CharacterController() override;

    // Moves by `motion` (world units) and returns what the capsule touched. Each surface
    // touched is also passed to onControllerColliderHit. A disabled controller does not move.
    CollisionFlags Move(glm::vec3 motion);

    bool isGrounded() const { return motor_->isGrounded(); }
    CollisionFlags collisionFlags() const { return motor_->collisionFlags(); }
    // The last move's displacement over the frame time it took.
    glm::vec3 velocity() const { return motor_->velocity(); }

    float radius() const { return motor_->shape().radius; }
    void SetRadius(float radius);
    float height() const { return motor_->shape().height; }
    void SetHeight(float height);
    glm::vec3 center() const { return motor_->shape().center; }
    void SetCenter(glm::vec3 center);
    float stepOffset() const { return motor_->shape().stepOffset; }
    void SetStepOffset(float stepOffset);
    float slopeLimit() const { return motor_->shape().slopeLimit; }
    void SetSlopeLimit(float degrees);
    float skinWidth() const { return motor_->shape().skinWidth; }
    void SetSkinWidth(float skinWidth);
    float minMoveDistance() const { return motor_->shape().minMoveDistance; }
    void SetMinMoveDistance(float distance);

    std::function<void(const ControllerColliderHit&)> onControllerColliderHit;

protected:
    void PlaceBody(glm::vec3 position, glm::quat rotation) override;

private:
    void Reshape(void (*change)(physics::CharacterShape&, float), float value);

    std::unique_ptr<physics::CharacterMotor> motor_;
};

} // namespace engine
