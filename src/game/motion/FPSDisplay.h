#pragma once

#include "engine/core/Component.h"

#include <string>

// The frame time and rate in small dark-blue letters at the top-left corner.
class FPSDisplay : public engine::Component {
public:
    void Update() override;
    float smoothedFrameTime() const { return smoothed_; }

    // "16.7 ms (60 fps)" for a frame time in seconds.
    static std::string Text(float frameSeconds);

private:
    float smoothed_ = 0.0f; // seconds
};
