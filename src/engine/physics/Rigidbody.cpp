#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

// Kept between a moving body and what stopped it.
constexpr float kContactGap = 0.01f;

} // namespace

glm::vec3 Rigidbody::VelocityChange(glm::vec3 force, ForceMode mode) const {
    const float inverseMass = mass > 0 ? 1.0f / mass : 0.0f;
    switch (mode) {
    case ForceMode::Force:
    case ForceMode::Impulse:
        return force * inverseMass;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange:
        return force;
    }
    return force;
}

// Moment of inertia per unit mass, of a solid ball as large as the collider's object: pushes
// only need a plausible turn, not an exact tensor.
float Rigidbody::InertiaScale() const {
    const glm::vec3 scale = transform().lossyScale();
    const float radius = 0.5f * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return 0.4f * std::max(radius * radius, 1e-4f);
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (isKinematic)
        return;
    const glm::vec3 change = VelocityChange(force, mode);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        pendingForce_ += change;
    else
        velocity_ += change;
}

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode) {
    if (isKinematic)
        return;
    AddForce(force, mode);
    const glm::vec3 arm = position - transform().position();
    const glm::vec3 turn = glm::cross(arm, VelocityChange(force, mode)) / InertiaScale();
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        pendingTorque_ += turn;
    else
        angularVelocity_ += turn;
}

void Rigidbody::FixedUpdate() {
    Step(Time::fixedDeltaTime());
}

void Rigidbody::Step(float dt) {
    if (isKinematic || dt <= 0) {
        pendingForce_ = pendingTorque_ = glm::vec3(0.0f);
        return;
    }
    velocity_ += (pendingForce_ + (useGravity ? Physics::gravity() : glm::vec3(0.0f))) * dt;
    angularVelocity_ += pendingTorque_ * dt;
    pendingForce_ = pendingTorque_ = glm::vec3(0.0f);
    velocity_ *= 1.0f / (1.0f + drag * dt);
    angularVelocity_ *= 1.0f / (1.0f + angularDrag * dt);

    Transform& t = transform();
    if (const float angle = glm::length(angularVelocity_) * dt; angle > 0) {
        const glm::quat turn = glm::angleAxis(angle, glm::normalize(angularVelocity_));
        t.SetRotation(glm::normalize(turn * t.rotation()));
    }
    MoveAndCollide(gameObject().GetComponent<Collider>(), velocity_ * dt);
}

void Rigidbody::MoveAndCollide(Collider* collider, glm::vec3 motion) {
    Transform& t = transform();
    if (collider == nullptr || !collider->isActiveAndEnabled() || collider->isTrigger()) {
        t.SetPosition(t.position() + motion);
        return;
    }
    Physics::PrepareMove();
    collider->SyncPose();
    auto& world = Physics::World();
    const physics::Pose from = world.GetPose(collider->body());
    const auto hit = world.SweepBody(collider->body(), from, motion);
    if (!hit) {
        t.SetPosition(t.position() + motion);
    } else {
        const float length = glm::length(motion);
        const float travel = std::max(0.0f, hit->distance - kContactGap);
        t.SetPosition(t.position() + motion * (travel / length));
        // An inelastic stop: what pointed into the surface is gone.
        const float into = glm::dot(velocity_, hit->normal);
        if (into < 0)
            velocity_ -= hit->normal * into;
    }
    collider->SyncPose();
}

} // namespace engine
