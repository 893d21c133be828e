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

    Collider* collider = gameObject().GetComponent<Collider>();
    Turn(collider, dt);
    MoveAndCollide(collider, velocity_ * dt);
}

// Turning is not swept: a turn that would sink the body into something is refused, and the
// spin stops, as if the contact had taken it.
void Rigidbody::Turn(Collider* collider, float dt) {
    const float angle = glm::length(angularVelocity_) * dt;
    if (!(angle > 0))
        return;
    Transform& t = transform();
    const glm::quat before = t.rotation();
    t.SetRotation(glm::normalize(glm::angleAxis(angle, glm::normalize(angularVelocity_)) * before));
    if (collider == nullptr || !collider->isActiveAndEnabled() || collider->isTrigger())
        return;
    Physics::PrepareMove();
    collider->SyncPose();
    auto& world = Physics::World();
    if (world.Penetrates(collider->body(), world.GetPose(collider->body()), kContactGap)) {
        t.SetRotation(before);
        collider->SyncPose();
        angularVelocity_ = glm::vec3(0.0f);
    }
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
    // Up to three surfaces at once (floor, wall, corner): what is left of the motion slides on.
    for (int i = 0; i < 3; ++i) {
        const float length = glm::length(motion);
        if (length < 1e-6f)
            break;
        const auto hit = world.SweepBody(collider->body(), world.GetPose(collider->body()), motion);
        const float travel = hit ? std::max(0.0f, hit->distance - kContactGap) : length;
        t.SetPosition(t.position() + motion * (travel / length));
        collider->SyncPose();
        if (!hit)
            break;
        // An inelastic stop: what pointed into the surface is gone.
        const float into = glm::dot(velocity_, hit->normal);
        if (into < 0)
            velocity_ -= hit->normal * into;
        motion *= 1.0f - travel / length;
        motion -= hit->normal * glm::dot(motion, hit->normal);
    }
    collider->SyncPose();
}

} // namespace engine
