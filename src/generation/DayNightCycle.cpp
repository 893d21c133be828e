/*
 * Blends between day and night values along a triangle wave and writes them to the render
 * settings, camera and light. A frame of OnUpdate either counts down a hold, leaving time,
 * lighting and the body as they are, or advances time and applies the new blend. A turn of the
 * wave starts the next hold.
 */
#include "generation/DayNightCycle.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

#include <cmath>

namespace {

// Rises from 0 to length, falls back to 0, and repeats.
float PingPong(float t, float length) {
    // With length 20, t = 25 gives phase 25 and 20 - |25 - 20| = 15, on the way down.
    float phase = std::fmod(t, length * 2.0f);
    return length - std::abs(phase - length);
}

} // namespace

void DayNightCycle::OnStart() {
    Apply(dayColor, dayDirectionalIntensity, dayAmbientIntenstiy);
}

void DayNightCycle::OnUpdate(float dt) {
    if (delayCount < delayLength) {
        delayCount += dt;
        return;
    }
    time += dt;
    const float blend = PingPong(time, dayTransitionTime) / dayTransitionTime;
    // A hold starts once the blend has begun to leave an end, so day's starts just after OnStart.
    // The flags stop it restarting while the blend keeps its direction.
    if (blend > prevLerp && !dayDelay) {
        dayDelay = true;
        nightDelay = false;
        delayCount = 0.0f;
        delayLength = static_cast<float>(dayLength);
    } else if (blend < prevLerp && !nightDelay) {
        nightDelay = true;
        dayDelay = false;
        delayCount = 0.0f;
        delayLength = static_cast<float>(nightLength);
    }
    prevLerp = blend;
    Apply(glm::mix(dayColor, nightColor, blend),
          glm::mix(dayDirectionalIntensity, nightDirectionalIntensity, blend),
          glm::mix(dayAmbientIntenstiy, nightAmbientIntensity, blend));
    if (celestialBody) {
        if (mainCam)
            celestialBody->SetPosition(mainCam->transform().position());
        // About the body's own left axis: half a turn per transition.
        celestialBody->Rotate({-180.0f / dayTransitionTime * dt, 0.0f, 0.0f});
    }
}

void DayNightCycle::Apply(const glm::vec4& colour, float sun, float ambient) {
    engine::RenderSettings::fogColor = colour;
    if (mainCam)
        mainCam->backgroundColor = colour;
    if (directionalLight)
        directionalLight->intensity = sun;
    engine::RenderSettings::ambientIntensity = ambient;
}
