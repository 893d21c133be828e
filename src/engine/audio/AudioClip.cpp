#include "engine/audio/AudioClip.h"

#include <cassert>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : name_(std::move(name)), samples_(std::move(samples)), frequency_(frequency),
      length_(frequency > 0 ? static_cast<float>(static_cast<double>(samples_.size()) / frequency)
                            : 0.0f) {
    assert(frequency > 0 && "a clip needs a positive sample rate");
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int frequency) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), frequency);
}

} // namespace engine
