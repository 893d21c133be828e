/*
 * Swings an object about z in bursts. Update advances the sine phase, while the Cycle routine
 * alternates Shake, which scales that sine by a rising and falling envelope, with Rest, which
 * holds the object unrotated. OnEnable resets the phase and begins a fresh cycle; OnDisable stops
 * it.
 */
#include "game/motion/ExclamationShaker.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

float ExclamationShaker::SmoothStep(float from, float to, float fraction) {
    float t = std::clamp(fraction, 0.0f, 1.0f);
    // The curve has zero slope at both ends: 0.25 becomes 0.0625 * 2.5, about 0.156, and 0.5 stays
    // 0.5.
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

void ExclamationShaker::Update() {
    sineVal += engine::Time::deltaTime() * rotationSpeed;
}

void ExclamationShaker::OnEnable() {
    sineVal = 0.0f;
    StopAllRoutines();
    StartRoutine(Cycle());
}

void ExclamationShaker::OnDisable() {
    StopAllRoutines();
}

engine::Routine ExclamationShaker::Cycle() {
    for (;;) {
        co_await Shake();
        co_await Rest();
    }
}

engine::Routine ExclamationShaker::Shake() {
    float envelope = 0.0f;
    bool rising = true;
    for (;;) {
        float step = engine::Time::deltaTime();
        if (rising) {
            // The envelope is in seconds; capping it at shakeTime keeps the fraction within 1 at
            // the turn.
            envelope = std::min(envelope + step, shakeTime);
            rising = envelope < shakeTime;
        } else {
            envelope -= step;
            if (envelope <= 0.0f)
                co_return;
        }
        float fraction = shakeTime > 0.0f ? envelope / shakeTime : 0.0f;
        float amplitude = SmoothStep(0.0f, rotationSize, fraction);
        float degrees = std::sin(sineVal) * amplitude;
        transform().SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
        co_await engine::NextFrame{};
    }
}

engine::Routine ExclamationShaker::Rest() {
    // Shake returns without a final rotation, so the last small angle is cleared here.
    transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    float rested = 0.0f;
    while (rested < waitTime) {
        rested += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
}
