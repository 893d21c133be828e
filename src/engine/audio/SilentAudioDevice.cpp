/*
 * Hands out channels whose every operation is an empty body, so callers can drive sound through
 * the usual interface with nothing behind it.
 */
#include "engine/audio/SilentAudioDevice.h"

namespace engine {
namespace {

class SilentChannel final : public AudioChannel {
public:
    // The clip is not stored, so a silent channel never keeps one alive.
    void Start(std::shared_ptr<const AudioClip> /*clip*/, float /*offset*/,
               bool /*loop*/) override {}
    void StartOneShot(std::shared_ptr<const AudioClip> /*clip*/, float /*offset*/,
                      float /*volumeScale*/) override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void SetLoop(bool /*loop*/) override {}
    void SetGain(float /*gain*/) override {}
    void SetPitch(float /*pitch*/) override {}
};

} // namespace

std::unique_ptr<AudioChannel> SilentAudioDevice::OpenChannel() {
    return std::make_unique<SilentChannel>();
}

} // namespace engine
