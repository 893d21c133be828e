/*
 * Turns the day cycle's current blend into the sun light's colour, the ambient light and the
 * stars' alpha in LateUpdate. The ambient colour goes into the global render settings, which
 * outlive this component, so OnDestroy puts the day value back.
 */
#include "generation/SkyLook.h"

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "generation/DayNightCycle.h"

glm::vec3 SkyLook::LightColour(float night) const {
    night = glm::clamp(night, 0.0f, 1.0f);
    // Golden in the middle of a transition, when the sun stands low.
    float low = 4.0f * night * (1.0f - night);
    // At 0.5 low is 1, giving 80% dusk over a 0.352 sun-to-moon mix; at 0 and 1 low is 0, leaving
    // plain sun or moon.
    glm::vec3 travelled = glm::mix(sunColour, moonColour, glm::smoothstep(0.3f, 0.8f, night));
    return glm::mix(travelled, duskColour, low * 0.8f);
}

glm::vec3 SkyLook::AmbientColour(float night) const {
    return glm::mix(dayAmbient, nightAmbient, glm::clamp(night, 0.0f, 1.0f));
}

float SkyLook::StarVisibility(float night) {
    return glm::smoothstep(0.55f, 0.95f, night);
}

void SkyLook::LateUpdate() {
    if (!cycle)
        return;
    const float night = cycle->prevLerp;
    if (sunLight)
        sunLight->color = LightColour(night);
    engine::RenderSettings::ambientLight = glm::vec4(AmbientColour(night), 1.0f);
    if (stars)
        stars->material().color.a = StarVisibility(night);
}

void SkyLook::OnDestroy() {
    // Other scenes start from the day's colour.
    engine::RenderSettings::ambientLight = glm::vec4(dayAmbient, 1.0f);
}
