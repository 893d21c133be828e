#include "player/RidingWind.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/constants.hpp>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr float kSeconds = 4.0f;
constexpr float kBlendSeconds = 0.25f;
constexpr float kWingBeats = 6.0f; // whole beats per loop, so they repeat across the seam

float Noise(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

std::vector<float> Wind(int count) {
    std::vector<float> samples(static_cast<std::size_t>(count));
    std::uint32_t state = 0x5eedu;
    float low = 0.0f;
    const float loopSamples = kRate * kSeconds;
    for (int i = 0; i < count; ++i) {
        const float phase = static_cast<float>(i) / loopSamples * glm::two_pi<float>();
        // Swells on whole cycles per loop, so the loop's two ends match.
        const float gust = 0.55f + 0.3f * std::sin(phase) + 0.15f * std::sin(3.0f * phase + 1.0f);
        const float cutoff = 0.02f + 0.05f * gust;
        low += cutoff * (Noise(state) - low);
        const float beat = std::fmod(static_cast<float>(i) / loopSamples * kWingBeats, 1.0f);
        const float wing = std::exp(-beat * 9.0f) * std::sin(beat * 60.0f) * 0.35f;
        samples[static_cast<std::size_t>(i)] = low * 3.0f * gust + wing;
    }
    return samples;
}

std::vector<float> MakeLoop() {
    const int loop = static_cast<int>(kRate * kSeconds);
    const int blend = static_cast<int>(kRate * kBlendSeconds);
    std::vector<float> raw = Wind(loop + blend);
    // What ran past the end fades into the start, so the filter's noise has no step at the seam.
    for (int i = 0; i < blend; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(blend);
        auto& head = raw[static_cast<std::size_t>(i)];
        head = head * t + raw[static_cast<std::size_t>(loop + i)] * (1.0f - t);
    }
    raw.resize(static_cast<std::size_t>(loop));
    float peak = 0.0f;
    for (float s : raw)
        peak = std::max(peak, std::abs(s));
    if (peak > 0.0f)
        for (float& s : raw)
            s *= 0.6f / peak;
    return raw;
}

} // namespace

std::shared_ptr<engine::AudioClip> RidingWindLoop() {
    // One clip for every rig, made when it is first heard.
    static const std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Deferred(
        "Riding Wind", static_cast<int>(kRate * kSeconds), kRate, MakeLoop);
    return clip;
}
