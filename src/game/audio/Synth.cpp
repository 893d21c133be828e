/*
 * Builds sounds as float samples by adding voices into a buffer. AddTone and AddNoise compute a
 * voice one sample at a time, shape it with Envelope and add it through Put, which drops or wraps
 * whatever runs past the end. Deferred ties this together: it gives the engine a function that
 * makes silence, lets the caller's function mix into it and scales the result, so a mix may exceed
 * 1 along the way.
 */
#include "game/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace synth {
namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;

// Level of a voice t seconds into its length, by the envelope rules of Tone and NoiseBurst.
double Envelope(double t, double length, double attack, double decay, double release) {
    // The three factors multiply, so attack and release may overlap in a short voice. The squared
    // sine starts and ends with zero slope and is at 0.5 halfway through; the decay counts from t
    // = 0, not from the end of the attack.
    double level = 1.0;
    if (attack > 0.0 && t < attack) {
        double rise = std::sin(0.5 * std::numbers::pi * t / attack);
        level *= rise * rise;
    }
    if (decay > 0.0)
        level *= std::exp(-t / decay);
    double left = length - t;
    if (release > 0.0 && left < release) {
        double fall = std::sin(0.5 * std::numbers::pi * std::max(left, 0.0) / release);
        level *= fall * fall;
    }
    return level;
}

// Glides exponentially, which the ear hears as an even slide.
double GlideAt(double start, double end, double fraction) {
    // An end of 0 or less means no glide. Otherwise equal times give equal ratios: 420 to 760 Hz
    // passes about 565 halfway, not 590.
    if (end <= 0.0 || end == start)
        return start;
    return start * std::pow(end / start, fraction);
}

void Put(Samples& out, long index, double value, bool wrap) {
    auto size = static_cast<long>(out.size());
    if (size == 0)
        return;
    // A voice running over the end goes on at the start: index 130 in 100 samples becomes 30. An
    // index of -3 stays -3 under % and is dropped below.
    if (wrap)
        index %= size;
    if (index >= 0 && index < size)
        out[static_cast<std::size_t>(index)] += static_cast<float>(value);
}

// Coefficient of a one-pole low-pass at cutoff Hz.
double LowPassCoefficient(double cutoff) {
    return 1.0 - std::exp(-twoPi * cutoff / sampleRate);
}

} // namespace

int ToSamples(float seconds) {
    return static_cast<int>(std::lround(static_cast<double>(seconds) * sampleRate));
}

Samples Silence(float seconds) {
    return Samples(static_cast<std::size_t>(std::max(ToSamples(seconds), 0)), 0.0f);
}

std::shared_ptr<engine::AudioClip> Deferred(std::string name, float seconds, float peak,
                                            std::function<void(Samples&)> compose) {
    // The clip is told the length that Silence will use, so compose must not resize the buffer. It
    // may run after the caller has returned, so it must own what it captures.
    return engine::AudioClip::Deferred(std::move(name), std::max(ToSamples(seconds), 0), sampleRate,
                                       [seconds, peak, compose = std::move(compose)] {
                                           Samples out = Silence(seconds);
                                           compose(out);
                                           ScaleToPeak(out, peak);
                                           return out;
                                       });
}

float Peak(const Samples& samples) {
    float peak = 0.0f;
    for (float sample : samples)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

void ScaleToPeak(Samples& samples, float peak) {
    float current = Peak(samples);
    // A silent buffer has nothing to scale and would divide by zero.
    if (current <= 0.0f)
        return;
    float gain = peak / current;
    for (float& sample : samples)
        sample *= gain;
}

float Noise::Next() {
    // xorshift32: cheap, and the same on every machine.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 2147483647.5 - 1.0);
}

float Noise::Uniform(float low, float high) {
    return low + (high - low) * (Next() * 0.5f + 0.5f);
}

void AddTone(Samples& out, float startSeconds, const Tone& tone, bool wrap) {
    long start = ToSamples(startSeconds);
    int count = ToSamples(tone.seconds);
    bool steady = (tone.endFrequency <= 0.0f || tone.endFrequency == tone.frequency) &&
                  tone.vibratoDepth <= 0.0f;
    // A steady pitch turns a unit phasor by a fixed step, which needs no sine per sample.
    double stepAngle = twoPi * tone.frequency / sampleRate;
    double stepCos = std::cos(stepAngle);
    double stepSin = std::sin(stepAngle);
    double c = 1.0;
    double s = 0.0;
    double phase = 0.0;
    double decayStep = tone.decay > 0.0f ? std::exp(-1.0 / (tone.decay * sampleRate)) : 1.0;
    double decayLevel = 1.0;
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        if (steady) {
            // Both lines need the old c, hence the temporary.
            double turned = c * stepCos - s * stepSin;
            s = s * stepCos + c * stepSin;
            c = turned;
            // Rounding slowly changes the phasor's length, and the loudness with it, so it is set
            // back to 1 every 1024 samples.
            if (i % 1024 == 0) {
                double length = std::sqrt(c * c + s * s);
                c /= length;
                s /= length;
            }
        } else {
            double frequency = GlideAt(tone.frequency, tone.endFrequency, t / tone.seconds);
            if (tone.vibratoDepth > 0.0f)
                frequency *= 1.0 + tone.vibratoDepth * std::sin(twoPi * tone.vibratoRate * t);
            // The phase is summed step by step, because frequency times t would jump whenever the
            // frequency changes.
            phase += twoPi * frequency / sampleRate;
            c = std::cos(phase);
            s = std::sin(phase);
        }
        // Higher harmonics by the recurrence sin((h + 1)x) = 2 cos x sin(hx) - sin((h - 1)x).
        double value = tone.harmonics[0] * s;
        // sin(0x) and sin(x) start the recurrence, so harmonics[h] weighs the partial at h + 1
        // times the pitch.
        double previous = 0.0;
        double current = s;
        for (std::size_t h = 1; h < tone.harmonics.size(); ++h) {
            double next = 2.0 * c * current - previous;
            previous = current;
            current = next;
            value += tone.harmonics[h] * current;
        }
        // Envelope gets a decay of 0 because decayLevel already carries it as a running product,
        // which saves an exp per sample.
        double level = Envelope(t, tone.seconds, tone.attack, 0.0, tone.release) * decayLevel;
        decayLevel *= decayStep;
        Put(out, start + i, tone.amplitude * level * value, wrap);
    }
}

void AddNoise(Samples& out, float startSeconds, const NoiseBurst& burst, Noise& noise, bool wrap) {
    long start = ToSamples(startSeconds);
    int count = ToSamples(burst.seconds);
    double low1 = 0.0;
    double low2 = 0.0;
    double highState = 0.0;
    double highCoefficient = burst.highpass > 0.0f ? LowPassCoefficient(burst.highpass) : 0.0;
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        double cutoff = GlideAt(burst.cutoff, burst.endCutoff, t / burst.seconds);
        double a = LowPassCoefficient(cutoff);
        // Two equal low-passes in a row cut the highs more steeply than one. Each sample takes one
        // draw, even where Put drops it.
        low1 += a * (noise.Next() - low1);
        low2 += a * (low1 - low2);
        double value = low2;
        if (highCoefficient > 0.0) {
            // The high-pass subtracts a low-passed copy, leaving what lies above it.
            highState += highCoefficient * (value - highState);
            value -= highState;
        }
        double level = Envelope(t, burst.seconds, burst.attack, burst.decay, burst.release);
        Put(out, start + i, burst.amplitude * level * value, wrap);
    }
}

} // namespace synth
