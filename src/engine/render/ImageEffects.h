#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

// Screen effects on a camera's object; each one is switched by enabling the component.

// Tints the whole picture (under water: blue-green).
class ColorTintEffect : public Component {
public:
    glm::vec4 color{0.45f, 0.78f, 1.0f, 1.0f};
    float strength = 0.8f;
};

// Sways the picture in slow waves, like light bent by water.
class UnderwaterEffect : public Component {
public:
    float amount = 0.006f;   // fraction of the screen
    float frequency = 18.0f; // waves across the screen
    // While the effect is on, the scene's fog becomes murky water: what lies fogEnd away fades
    // fully into fogColor. A fogEnd of 0 keeps the scene's fog.
    glm::vec4 fogColor{0.07f, 0.3f, 0.55f, 1.0f};
    float fogStart = 1.0f;
    float fogEnd = 22.0f;
};

// Drops of water running down the lens.
class WaterDropsEffect : public Component {
public:
    // Distortion strength as the game sets it: at 4 the drops are fully there; larger values
    // spread each drop's bending thinner (visibility falls as 4 / distortion), so the fade
    // from 4 to 60 dries the lens.
    float distortion = 4.0f;
    float Visibility() const;
};

} // namespace engine
