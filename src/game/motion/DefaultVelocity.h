#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

// Gives the rigid body on its object a starting velocity.
class DefaultVelocity : public engine::Component {
public:
    glm::vec3 velocity{0.0f};

    void Start() override;
};
