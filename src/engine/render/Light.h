#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

enum class LightType { Directional, Point };

// A directional light shines along its object's forward (+z); a point light fades to nothing
// at its range.
class Light : public Component {
public:
    Light() = default;
    Light(LightType lightType, float lightIntensity, float lightRange = 10.0f)
        : type(lightType), intensity(lightIntensity), range(lightRange) {}
    ~Light() override;

    LightType type = LightType::Point;
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
