/*
 * Holds samples that are given up front or made by a recipe on the first call to samples(). Both
 * kinds are read through the same once flag, which makes concurrent first readers wait for a
 * single run of the recipe.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <cassert>
#include <utility>

namespace engine {
namespace {

float Seconds(int sampleCount, int frequency) {
    // Divides in double, because a float cannot hold every sample count above 16777216 exactly.
    return frequency > 0 ? static_cast<float>(static_cast<double>(sampleCount) / frequency) : 0.0f;
}

} // namespace

// The count is taken before samples is moved from; this relies on sampleCount_ being declared
// ahead of samples_.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : name_(std::move(name)), sampleCount_(static_cast<int>(samples.size())), frequency_(frequency),
      length_(Seconds(sampleCount_, frequency)), samples_(std::move(samples)), prepared_(true) {
    assert(frequency > 0 && "a clip needs a positive sample rate");
    // Uses up the flag, so samples() never runs Make() here, where the empty recipe would throw.
    std::call_once(once_, [] {});
}

AudioClip::AudioClip(std::string name, int sampleCount, int frequency, Recipe recipe)
    : name_(std::move(name)), sampleCount_(sampleCount), frequency_(frequency),
      length_(Seconds(sampleCount, frequency)), recipe_(std::move(recipe)) {
    assert(frequency > 0 && "a clip needs a positive sample rate");
    assert(sampleCount >= 0 && recipe_);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int frequency) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), frequency);
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, int sampleCount, int frequency,
                                               Recipe recipe) {
    return std::make_shared<AudioClip>(std::move(name), sampleCount, frequency, std::move(recipe));
}

const std::vector<float>& AudioClip::samples() const {
    std::call_once(once_, [this] { Make(); });
    return samples_;
}

void AudioClip::Make() const {
    // Takes the recipe out of the clip, so whatever it captured is released once it has run.
    samples_ = std::exchange(recipe_, nullptr)();
    const auto expected = static_cast<std::size_t>(sampleCount_);
    if (samples_.size() != expected) {
        // The length told to every source stays true: the clip is cut or padded with silence.
        log::Error("audio", "the clip '{}' came out {} samples long instead of {}", name_,
                   samples_.size(), expected);
        samples_.resize(expected, 0.0f);
    }
    // Pairs with the acquire in prepared(): a thread that reads true also sees the finished
    // samples.
    prepared_.store(true, std::memory_order_release);
}

} // namespace engine
