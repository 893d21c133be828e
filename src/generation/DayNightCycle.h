#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {
class Camera;
class Light;
class Transform;
} // namespace engine

// Swings the fog colour, the camera background, the sun light and the ambient light between day
// and night, holding 120 seconds at day and 30 at night with 20-second transitions between
// (190 seconds a cycle), and turns the sun-and-moon body half a turn per transition. The game's
// frame driver calls OnStart once and OnUpdate every frame.
class DayNightCycle : public engine::Component {
public:
    glm::vec4 dayColor{0.51171875f, 0.765625f, 0.921875f, 1.0f};
    glm::vec4 nightColor{0.0f, 0.0f, 0.0f, 1.0f};
    float dayAmbientIntenstiy = 0.85f;
    float nightAmbientIntensity = 0.35f;
    float dayDirectionalIntensity = 1.0f;
    float nightDirectionalIntensity = 0.35f;
    float dayTransitionTime = 20.0f;
    int dayLength = 120;
    int nightLength = 30;
    float time = 0.0f;     // seconds of transition run so far
    float prevLerp = 0.0f; // 0 day, 1 night
    bool dayDelay = false;
    bool nightDelay = false;
    float delayLength = 0.0f;
    float delayCount = 0.0f;
    engine::Camera* mainCam = nullptr;
    engine::Light* directionalLight = nullptr;
    engine::Transform* celestialBody = nullptr;

    void OnStart();
    void OnUpdate(float dt);

private:
    void Apply(const glm::vec4& colour, float sun, float ambient);
};
