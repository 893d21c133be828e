#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// An attention marker's wobble: a swing about z that swells and fades over twice shakeTime,
// then a rest of waitTime, and again while it is enabled.
class ExclamationShaker : public engine::Component {
public:
    float rotationSize = 15.0f;  // degrees at the height of the swell
    float rotationSpeed = 18.0f; // radians per second of the swing
    float shakeTime = 1.0f;
    float waitTime = 2.0f;
    float sineVal = 0.0f;

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // Eases from from to to as fraction goes from 0 to 1 (clamped), slow at both ends.
    static float SmoothStep(float from, float to, float fraction);

private:
    engine::Routine Cycle();
    engine::Routine Shake();
    engine::Routine Rest();
};
