#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>

// The game's short sound effects, made from scratch: soft and rounded, for a child's ears.
class SoundEffects {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    static constexpr int footstepCount = 4;
    // Footsteps follow each other at the pace of their length, so it sets the walking rhythm.
    static constexpr float footstepSeconds = 0.44f;

    // Slightly different soft steps on grass, variant 0 to footstepCount - 1.
    static Clip Footstep(int variant);
    // A round pop, as a block snaps into place.
    static Clip Place();
    // A soft crunch, as a block is dug out.
    static Clip Remove();
    // A bright rising chime for a dragon hatching.
    static Clip Hatch();
    static Clip WaterEnter();
    static Clip WaterLeave();
    // A soft thud on touching the ground.
    static Clip Land();
};
