#pragma once

#include "engine/core/Component.h"

#include <glm/vec2.hpp>

// A hint's nudge towards what it points at: the widget moves out and back along `direction`
// (canvas units at the far end) for as long as it is shown.
class HintBob : public engine::Component {
public:
    glm::vec2 direction{0.0f, -18.0f};
    float cyclesPerSecond = 1.4f;

    void OnEnable() override;
    void Update() override;

private:
    glm::vec2 rest_{0.0f};
    bool restTaken_ = false;
    float time_ = 0.0f;
};
