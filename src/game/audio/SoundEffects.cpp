/*
 * Composes each short effect from a few layered voices: tones for body and filtered noise for
 * texture. Each public function hands synth::Deferred a name, a length, a peak and a function that
 * mixes the voices into a silent buffer. Amplitudes only weigh the voices of one clip against each
 * other, since the finished mix is scaled to the peak. A noise generator starts from a fixed seed
 * and serves its whole clip, so adding or lengthening a noise burst changes the random values
 * drawn after it.
 */
#include "game/audio/SoundEffects.h"

#include "game/audio/Synth.h"

#include <string>

namespace {

using synth::NoiseBurst;
using synth::Tone;

// Rising bubbles: short sine blips whose pitch climbs, scattered over a stretch of time.
void AddBubbles(synth::Samples& out, synth::Noise& noise, int count, float from, float to,
                float level) {
    // Each start is drawn on its own, so bubbles may overlap and come in any order. One can start
    // as late as to, so the buffer needs up to 0.07 seconds beyond that for it to finish.
    for (int i = 0; i < count; ++i) {
        float start = noise.Uniform(from, to);
        float pitch = noise.Uniform(350.0f, 750.0f);
        // Each bubble uses four draws: start, pitch, length and level. Values inside the braces
        // are evaluated in the order written, which keeps that sequence fixed. A pitch of 500 Hz
        // climbs to 1100.
        Tone bubble{.frequency = pitch,
                    .endFrequency = pitch * 2.2f,
                    .seconds = noise.Uniform(0.04f, 0.07f),
                    .amplitude = level * noise.Uniform(0.5f, 1.0f),
                    .attack = 0.004f,
                    .decay = 0.03f,
                    .release = 0.015f};
        synth::AddTone(out, start, bubble);
    }
}

} // namespace

// For variants 0 to 3 the voices are over by 0.19 seconds at the latest; the rest of
// footstepSeconds stays silent and forms the gap before the next step. The variant is captured by
// value because the function may run after this call has returned.
SoundEffects::Clip SoundEffects::Footstep(int variant) {
    return synth::Deferred(
        "Footstep" + std::to_string(variant), footstepSeconds, 0.30f,
        [variant](synth::Samples& out) {
            // Each variant has its own seed, so the grass differs between steps, yet a given
            // variant comes out the same each time.
            synth::Noise noise(0x5EED0100u + static_cast<std::uint32_t>(variant) * 7919u);
            // Shifts the heel's pitch and the opening noise cutoffs by a few percent: variants 0
            // to 3 give 0.91, 0.97, 1.03 and 1.09.
            float tilt = 1.0f + 0.06f * static_cast<float>(variant % footstepCount - 1.5f);
            // The heel: a low, soft bump.
            synth::AddTone(out, 0.0f,
                           Tone{.frequency = 120.0f * tilt,
                                .endFrequency = 70.0f * tilt,
                                .seconds = 0.12f,
                                .amplitude = 0.7f,
                                .attack = 0.006f,
                                .decay = 0.035f,
                                .release = 0.03f});
            // The rustle of grass under the sole, dark enough not to hiss.
            synth::AddNoise(out, 0.004f,
                            NoiseBurst{.seconds = 0.16f,
                                       .amplitude = 2.2f,
                                       .attack = 0.008f,
                                       .decay = 0.045f,
                                       .release = 0.04f,
                                       .cutoff = 1400.0f * tilt,
                                       .endCutoff = 600.0f,
                                       .highpass = 150.0f},
                            noise);
            // The toe, a moment later and quieter.
            synth::AddNoise(out, 0.07f + 0.01f * static_cast<float>(variant),
                            NoiseBurst{.seconds = 0.09f,
                                       .amplitude = 1.1f,
                                       .attack = 0.006f,
                                       .decay = 0.03f,
                                       .release = 0.03f,
                                       .cutoff = 1800.0f * tilt,
                                       .endCutoff = 900.0f,
                                       .highpass = 200.0f},
                            noise);
        });
}

SoundEffects::Clip SoundEffects::Place() {
    return synth::Deferred("Place", 0.22f, 0.45f, [](synth::Samples& out) {
        synth::Noise noise(0x91ACEu);
        // A quick upward "bloop" with a touch of its octave, like a cork.
        synth::AddTone(out, 0.0f,
                       Tone{.frequency = 420.0f,
                            .endFrequency = 760.0f,
                            .seconds = 0.16f,
                            .amplitude = 0.8f,
                            .attack = 0.003f,
                            .decay = 0.05f,
                            .release = 0.05f,
                            .harmonics = {1.0f, 0.25f, 0.0f, 0.0f}});
        // A click of 0.03 seconds over the start of the tone gives the pop a crisp front; the tone
        // carries on alone to 0.16.
        synth::AddNoise(out, 0.0f,
                        NoiseBurst{.seconds = 0.03f,
                                   .amplitude = 0.9f,
                                   .attack = 0.001f,
                                   .decay = 0.008f,
                                   .release = 0.01f,
                                   .cutoff = 3000.0f,
                                   .highpass = 400.0f},
                        noise);
    });
}

SoundEffects::Clip SoundEffects::Remove() {
    return synth::Deferred("Remove", 0.34f, 0.42f, [](synth::Samples& out) {
        synth::Noise noise(0xC4C4u);
        // A few grains close together make a crunch rather than a hiss.
        constexpr float grains[] = {0.0f, 0.035f, 0.075f, 0.12f};
        // Grains last 0.09 seconds, longer than the gaps of 0.035 to 0.045, so they overlap. The
        // decay of 0.025 has brought each one down to about a quarter after 0.035 seconds, so the
        // next onset still stands out. Strength and cutoff are drawn afresh for each grain.
        for (float start : grains)
            synth::AddNoise(out, start,
                            NoiseBurst{.seconds = 0.09f,
                                       .amplitude = noise.Uniform(1.6f, 2.4f),
                                       .attack = 0.002f,
                                       .decay = 0.025f,
                                       .release = 0.03f,
                                       .cutoff = noise.Uniform(1800.0f, 2600.0f),
                                       .endCutoff = 700.0f,
                                       .highpass = 180.0f},
                            noise);
        // A low falling tone gives the crunch some weight; it ends at 0.14 seconds, the last grain
        // at 0.21.
        synth::AddTone(out, 0.0f,
                       Tone{.frequency = 180.0f,
                            .endFrequency = 110.0f,
                            .seconds = 0.14f,
                            .amplitude = 0.45f,
                            .attack = 0.004f,
                            .decay = 0.05f,
                            .release = 0.04f});
    });
}

SoundEffects::Clip SoundEffects::Hatch() {
    return synth::Deferred("Hatch", 1.8f, 0.5f, [](synth::Samples& out) {
        // C6, E6, G6, C7 rung one after another, bell-like, with a little shimmer.
        constexpr float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
        // The bound is the number of notes and must follow the array. Starts are 0.11 seconds
        // apart while a note lasts 1.3, so all four ring together; the last ends at 1.63, inside
        // the clip's 1.8. The vibrato makes AddTone compute a fresh sine for each sample.
        for (int i = 0; i < 4; ++i)
            synth::AddTone(out, 0.11f * static_cast<float>(i),
                           Tone{.frequency = notes[i],
                                .seconds = 1.3f,
                                .amplitude = 0.5f,
                                .attack = 0.004f,
                                .decay = 0.35f,
                                .release = 0.3f,
                                .harmonics = {1.0f, 0.18f, 0.06f, 0.0f},
                                .vibratoDepth = 0.002f,
                                .vibratoRate = 5.0f});
    });
}

SoundEffects::Clip SoundEffects::WaterEnter() {
    return synth::Deferred("EnterWater", 0.9f, 0.45f, [](synth::Samples& out) {
        synth::Noise noise(0x5EA1u);
        // The splash: a wash of noise that darkens as the water closes over.
        synth::AddNoise(out, 0.0f,
                        NoiseBurst{.seconds = 0.6f,
                                   .amplitude = 2.4f,
                                   .attack = 0.01f,
                                   .decay = 0.16f,
                                   .release = 0.2f,
                                   .cutoff = 3500.0f,
                                   .endCutoff = 400.0f,
                                   .highpass = 120.0f},
                        noise);
        synth::AddTone(out, 0.0f,
                       Tone{.frequency = 160.0f,
                            .endFrequency = 90.0f,
                            .seconds = 0.2f,
                            .amplitude = 0.35f,
                            .attack = 0.008f,
                            .decay = 0.06f,
                            .release = 0.06f});
        // Bubbles begin while the splash is still sounding and can outlast it. The latest possible
        // one starts at 0.75 and ends by 0.82, inside the clip's 0.9 seconds.
        AddBubbles(out, noise, 9, 0.1f, 0.75f, 0.3f);
    });
}

SoundEffects::Clip SoundEffects::WaterLeave() {
    return synth::Deferred("LeaveWater", 0.7f, 0.4f, [](synth::Samples& out) {
        synth::Noise noise(0xD819u);
        // Lighter than going in: a brighter swish and drips falling back.
        synth::AddNoise(out, 0.0f,
                        NoiseBurst{.seconds = 0.32f,
                                   .amplitude = 2.0f,
                                   .attack = 0.03f,
                                   .decay = 0.1f,
                                   .release = 0.12f,
                                   .cutoff = 1500.0f,
                                   .endCutoff = 4000.0f,
                                   .highpass = 300.0f},
                        noise);
        // Drips start at least 0.06 seconds apart, 0.09 less the 0.03 of jitter, and last 0.05, so
        // they do not overlap each other. The fifth ends by 0.62 of the clip's 0.7 seconds.
        for (int i = 0; i < 5; ++i) {
            float pitch = noise.Uniform(900.0f, 1500.0f);
            synth::AddTone(out, 0.18f + 0.09f * static_cast<float>(i) + noise.Uniform(0.0f, 0.03f),
                           Tone{.frequency = pitch,
                                .endFrequency = pitch * 1.6f,
                                .seconds = 0.05f,
                                .amplitude = 0.22f,
                                .attack = 0.002f,
                                .decay = 0.02f,
                                .release = 0.015f});
        }
    });
}

SoundEffects::Clip SoundEffects::Land() {
    return synth::Deferred("Land", 0.4f, 0.5f, [](synth::Samples& out) {
        synth::Noise noise(0x7A9Du);
        // The pitch falls by about an octave, and the second harmonic adds a weaker partial an
        // octave above it.
        synth::AddTone(out, 0.0f,
                       Tone{.frequency = 95.0f,
                            .endFrequency = 48.0f,
                            .seconds = 0.3f,
                            .amplitude = 0.9f,
                            .attack = 0.006f,
                            .decay = 0.09f,
                            .release = 0.08f,
                            .harmonics = {1.0f, 0.3f, 0.0f, 0.0f}});
        // The cutoff starts at 700 Hz and falls, far darker than the water splash, so the noise
        // reads as a thud and not a hiss.
        synth::AddNoise(out, 0.0f,
                        NoiseBurst{.seconds = 0.18f,
                                   .amplitude = 2.0f,
                                   .attack = 0.004f,
                                   .decay = 0.05f,
                                   .release = 0.05f,
                                   .cutoff = 700.0f,
                                   .endCutoff = 250.0f,
                                   .highpass = 60.0f},
                        noise);
    });
}
