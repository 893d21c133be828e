#pragma once

#include "engine/audio/AudioDevice.h"

#include <memory>

namespace engine {

class AudioSource;

// The engine's sound service: the one output device every audio source plays through. Until
// the platform sets a device the silent one is used, so headless code needs no set-up.
class Audio {
public:
    // Switches the output. Sources carry on on the new device from where their clocks are, so a
    // device can be swapped mid-game (or for a recording). Null brings back the silent device.
    static void SetDevice(std::unique_ptr<AudioDevice> device);
    static AudioDevice& device();
    // Once a frame, from the frame loop hook the platform installs.
    static void Update();

private:
    friend class AudioSource;
    static void Add(AudioSource* source);
    static void Remove(AudioSource* source);
};

} // namespace engine
