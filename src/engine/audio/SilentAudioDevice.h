#pragma once

#include "engine/audio/AudioDevice.h"

namespace engine {

// Plays nothing: for headless runs and machines without sound hardware. Sources keep their own
// clocks, so clips still end on time and the game behaves as it would with sound.
class SilentAudioDevice final : public AudioDevice {
public:
    std::unique_ptr<AudioChannel> OpenChannel() override;
    void SetListenerGain(float /*gain*/) override {}
    std::string_view name() const override { return "silent"; }
};

} // namespace engine
