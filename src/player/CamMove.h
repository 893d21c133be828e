#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

// A slow sway of a camera (or any object): its yaw and its height swing on two sine waves about
// where it stood when it started.
class CamMove : public engine::Component {
public:
    engine::Transform* mRoot = nullptr; // its own object when not set
    float mRotSinAmp = 2.0f;            // degrees
    float mRotSinSpeed = 0.3f;          // radians of phase per second
    float mPosSinAmp = 0.1f;            // units
    float mPosSinSpeed = 0.5f;
    float mRotSinTime = 0.0f;
    float mPosSinTime = 0.0f;
    float mRotYDefault = 0.0f;
    float mPosYDefault = 0.0f;

    void Start() override;
    void LateUpdate() override;
};
