#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {
class Light;
class MeshRenderer;
} // namespace engine
class DayNightCycle;

// The colours of the day cycle, which sets only intensities: warm sunlight by day, a golden glow
// through dusk and dawn and cool blue moonlight by night, the ambient light turning blue with
// it, and the stars fading in as the sky goes dark. Runs after the cycle's update each frame.
class SkyLook : public engine::Component {
public:
    DayNightCycle* cycle = nullptr;
    engine::Light* sunLight = nullptr;
    engine::MeshRenderer* stars = nullptr;

    glm::vec3 sunColour{1.0f, 0.97f, 0.9f};
    glm::vec3 duskColour{1.0f, 0.66f, 0.42f};
    glm::vec3 moonColour{0.6f, 0.7f, 1.0f};
    glm::vec3 dayAmbient{0.56f, 0.56f, 0.6f};
    glm::vec3 nightAmbient{0.42f, 0.5f, 0.74f};

    // For a blend of 0 (day) to 1 (night): the light's colour, the ambient colour, and how
    // strongly the stars show.
    glm::vec3 LightColour(float night) const;
    glm::vec3 AmbientColour(float night) const;
    static float StarVisibility(float night);

    void LateUpdate() override;
    void OnDestroy() override;
};
