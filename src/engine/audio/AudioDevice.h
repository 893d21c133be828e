#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>
#include <string_view>

namespace engine {

// The sound output of one audio source: a main voice and any number of overlapping one-shot
// voices. The source decides what plays and keeps its own playback clock; a channel only makes
// it audible, so a device that drops everything still leaves the game behaving the same.
class AudioChannel {
public:
    virtual ~AudioChannel() = default;

    // Starts the main voice from offset seconds into the clip, replacing what it played.
    virtual void Start(std::shared_ptr<const AudioClip> clip, float offset, bool loop) = 0;
    // Adds a voice that plays the clip once from offset, scaled by volumeScale on top of the
    // channel's gain; it is released by the device when it ends.
    virtual void StartOneShot(std::shared_ptr<const AudioClip> clip, float offset,
                              float volumeScale) = 0;
    // Stop, Pause and Resume act on the main voice and every one-shot voice.
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void SetLoop(bool loop) = 0;
    // Linear gain, 0 when the source is muted.
    virtual void SetGain(float gain) = 0;
    // Playback speed factor; it also raises the tone.
    virtual void SetPitch(float pitch) = 0;
};

// Where sound goes. The engine talks to one device at a time (engine::Audio); the platform
// layer provides the real one.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual std::unique_ptr<AudioChannel> OpenChannel() = 0;
    // The master gain of everything heard, from AudioListener's volume.
    virtual void SetListenerGain(float gain) = 0;
    // Once a frame: lets the device release finished voices and unused sound data.
    virtual void Update() {}
    // For the log: what kind of output this is.
    virtual std::string_view name() const = 0;
};

} // namespace engine
