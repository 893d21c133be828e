/*
 * Plays the swing as an offset from the pose recorded in Start. SetTrigger restarts the clock,
 * Update advances it, and ApplyPose turns Depth into a tilt and a push. Each pose is computed from
 * the rest pose, so repeated swings do not drift.
 */
#include "player/ArmSwing.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace {

// FNV-1a: stable across runs, so a stored id keeps naming the same trigger.
int Fnv1a(std::string_view name) {
    unsigned hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

} // namespace

int ArmSwing::StringToHash(std::string_view name) {
    return Fnv1a(name);
}

void ArmSwing::SetTrigger(int hash) {
    if (hash != StringToHash("Dig")) {
        engine::log::Warning("player", "the arm has no trigger with id {}", hash);
        return;
    }
    swinging_ = true;
    elapsed_ = 0.0f;
}

// Half a sine wave over the duration: with 0.28 s it is about 0.71 at 0.07 s, 1 at 0.14 s and back
// to 0 at the end.
float ArmSwing::Depth() const {
    if (!swinging_)
        return 0.0f;
    return std::sin(glm::pi<float>() * std::min(elapsed_ / duration, 1.0f));
}

void ArmSwing::Start() {
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
}

void ArmSwing::Update() {
    if (!swinging_)
        return;
    elapsed_ += engine::Time::deltaTime();
    // Cleared before the pose is applied, so the last frame gets depth 0 and the arm lands exactly
    // at rest.
    if (elapsed_ >= duration)
        swinging_ = false;
    ApplyPose();
}

void ArmSwing::ApplyPose() {
    const float depth = Depth();
    const glm::quat tip = glm::angleAxis(glm::radians(swingDegrees * depth), glm::vec3(1, 0, 0));
    transform().SetLocalRotation(restRotation_ * tip);
    transform().SetLocalPosition(restPosition_ + reach * depth);
}
