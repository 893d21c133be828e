#pragma once

#include <glm/glm.hpp>

namespace engine {

// The screen effects of one camera for one frame, read from its effect components.
struct PostEffectSettings {
    bool tint = false;
    glm::vec4 tintColor{0.45f, 0.75f, 1.0f, 1.0f};
    float tintStrength = 0.8f;

    bool underwater = false;
    float underwaterAmount = 0.006f; // screen fraction the picture sways by
    float underwaterFrequency = 18.0f;

    bool waterDrops = false;
    float waterDropVisibility = 1.0f; // 0..1, derived from the drops' distortion strength

    float time = 0.0f;

    bool any() const { return tint || underwater || waterDrops; }
};

} // namespace engine
