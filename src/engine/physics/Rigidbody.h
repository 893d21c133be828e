#pragma once

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace engine {

class Collider;

enum class ForceMode {
    Force,          // mass × distance / s², applied over the step
    Acceleration,   // distance / s², applied over the step, mass ignored
    Impulse,        // mass × distance / s, at once
    VelocityChange, // distance / s, at once, mass ignored
};

// A minimal rigid body for objects that get pushed: gravity, linear and angular velocity,
// drag, and forces or impulses at a point. Each physics step it moves its object by its
// velocity, stopping against the solid bodies its collider's layer collides with (the
// collider on the same object must be a box, sphere or capsule for that). A kinematic body
// is moved only by its owner's code and ignores forces.
class Rigidbody : public Component {
public:
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;

    glm::vec3 velocity() const { return velocity_; }
    void SetVelocity(glm::vec3 velocity) { velocity_ = velocity; }
    glm::vec3 angularVelocity() const { return angularVelocity_; } // radians per second
    void SetAngularVelocity(glm::vec3 angularVelocity) { angularVelocity_ = angularVelocity; }

    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    // Also turns the body: the point's offset from the body's centre gives the torque.
    void AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode = ForceMode::Force);

    // One step of the body's motion; the engine calls it through FixedUpdate.
    void Step(float dt);
    void FixedUpdate() override;

private:
    glm::vec3 VelocityChange(glm::vec3 force, ForceMode mode) const;
    float InertiaScale() const;
    void Turn(Collider* collider, float dt);
    void MoveAndCollide(Collider* collider, glm::vec3 motion);

    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 pendingForce_{0.0f};  // Force and Acceleration, as acceleration, for the next step
    glm::vec3 pendingTorque_{0.0f}; // as angular acceleration, for the next step
};

} // namespace engine
