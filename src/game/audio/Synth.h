#pragma once

#include "engine/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Small building blocks for the game's own sounds: tones with gliding pitch and soft envelopes,
// filtered noise bursts, all written into a mono sample buffer. Everything is deterministic, so
// the same recipe always gives the same clip.
namespace synth {

constexpr int sampleRate = 44100;
using Samples = std::vector<float>;

Samples Silence(float seconds);
int ToSamples(float seconds);
float Peak(const Samples& samples);
// Scales so that the loudest sample has the given magnitude (a silent buffer stays silent).
void ScaleToPeak(Samples& samples, float peak);

// A clip of `seconds` made when first needed (see engine::AudioClip): `compose` writes into
// that much silence, which is then scaled to `peak`.
std::shared_ptr<engine::AudioClip> Deferred(std::string name, float seconds, float peak,
                                            std::function<void(Samples&)> compose);

// Repeatable white noise and uniform draws, independent of the game's random generator.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    // In [-1, 1].
    float Next();
    float Uniform(float low, float high);

private:
    std::uint32_t state_;
};

// A pitched voice. The pitch glides exponentially from frequency to endFrequency; the level
// rises over attack seconds, decays with time constant decay (0: holds), and fades to nothing
// over the last release seconds, so it never starts or ends with a click.
struct Tone {
    float frequency = 440.0f;
    float endFrequency = 0.0f; // 0: no glide
    float seconds = 0.2f;
    float amplitude = 0.5f;
    float attack = 0.005f;
    float decay = 0.0f;
    float release = 0.02f;
    // Levels of the fundamental and the next three harmonics.
    std::array<float, 4> harmonics{1.0f, 0.0f, 0.0f, 0.0f};
    float vibratoDepth = 0.0f; // fraction of the frequency
    float vibratoRate = 0.0f;  // Hz
};

// Noise through a two-stage low-pass filter whose cutoff glides from cutoff to endCutoff, with
// an optional high-pass to take out rumble. Same envelope rules as Tone.
struct NoiseBurst {
    float seconds = 0.1f;
    float amplitude = 0.5f;
    float attack = 0.003f;
    float decay = 0.05f;
    float release = 0.02f;
    float cutoff = 2000.0f;
    float endCutoff = 0.0f; // 0: fixed cutoff
    float highpass = 0.0f;  // Hz; 0: none
};

// Adds into out from startSeconds on. With wrap the part past the end continues at the start,
// which makes loops seamless; without it, the part past the end is cut (with no click, since
// callers leave room for the release).
void AddTone(Samples& out, float startSeconds, const Tone& tone, bool wrap = false);
void AddNoise(Samples& out, float startSeconds, const NoiseBurst& burst, Noise& noise,
              bool wrap = false);

} // namespace synth
