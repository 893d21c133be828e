#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>

// The game's long loops, made from scratch. Both are written so that the end runs straight on
// into the start: nothing is cut at the seam, notes ringing over it continue at the beginning.
class SoundLoops {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    // Bar length of the music: 80 beats a minute, four beats a bar.
    static constexpr float beatSeconds = 0.75f;
    static constexpr int musicBars = 8;

    // Two birds chirping, trilling and whistling now and then, about ten seconds long.
    static Clip BirdSong();
    // A calm music-box tune over soft chords, in C major.
    static Clip Music();
};
