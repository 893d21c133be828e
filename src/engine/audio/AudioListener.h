#pragma once

namespace engine {

// The ears of the scene. Only the master volume matters to this game: the sound setting turns
// it to 1 or 0, and every source is heard through it.
class AudioListener {
public:
    static float volume();
    // Clamped to [0, 1].
    static void SetVolume(float volume);
};

} // namespace engine
