/*
 * Turns the lens drops' distortion strength into a visibility from 0 to 1.
 */
#include "engine/render/ImageEffects.h"

#include <algorithm>

namespace engine {

float WaterDropsEffect::Visibility() const {
    if (distortion <= 0.0f)
        return 1.0f;
    // A distortion of 8 gives 0.5; below 4 the clamp holds it at 1.
    return std::clamp(4.0f / distortion, 0.0f, 1.0f);
}

} // namespace engine
