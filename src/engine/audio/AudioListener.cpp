/*
 * Holds the master volume for the whole program and hands each new value, once clamped, to the
 * current device.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"

#include <algorithm>

namespace engine {
namespace {
float listenerVolume = 1.0f;
}

float AudioListener::volume() {
    return listenerVolume;
}

void AudioListener::SetVolume(float volume) {
    listenerVolume = std::clamp(volume, 0.0f, 1.0f);
    Audio::device().SetListenerGain(listenerVolume);
}

} // namespace engine
