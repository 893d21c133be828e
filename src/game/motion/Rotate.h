#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

// Spins its object about its own z axis (a loading wheel, a sun badge).
class Rotate : public engine::Component {
public:
    glm::vec3 rotationSpeed{0.0f}; // degrees per second; only z is used

    void Start() override;
    void Update() override;
};
