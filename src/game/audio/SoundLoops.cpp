#include "game/audio/SoundLoops.h"

#include "game/audio/Synth.h"

#include <cmath>
#include <vector>

namespace {

using synth::Tone;

constexpr float birdSongSeconds = 10.0f;

// A short upward or downward sweep: the basic "tweet".
void Chirp(synth::Samples& out, float start, float from, float to, float seconds, float level) {
    synth::AddTone(out, start,
                   Tone{.frequency = from,
                        .endFrequency = to,
                        .seconds = seconds,
                        .amplitude = level,
                        .attack = seconds * 0.25f,
                        .release = seconds * 0.5f,
                        .harmonics = {1.0f, 0.08f, 0.0f, 0.0f}},
                   true);
}

void Trill(synth::Samples& out, synth::Noise& noise, float start, float pitch, float level) {
    int notes = 5 + static_cast<int>(noise.Uniform(0.0f, 4.0f));
    for (int i = 0; i < notes; ++i) {
        float high = (i % 2 == 0) ? 1.0f : 1.12f;
        Chirp(out, start + 0.055f * static_cast<float>(i), pitch * high, pitch * high * 1.05f,
              0.045f, level);
    }
}

void Whistle(synth::Samples& out, float start, float pitch, float level) {
    synth::AddTone(out, start,
                   Tone{.frequency = pitch,
                        .endFrequency = pitch * 1.25f,
                        .seconds = 0.32f,
                        .amplitude = level,
                        .attack = 0.05f,
                        .release = 0.12f,
                        .vibratoDepth = 0.015f,
                        .vibratoRate = 9.0f},
                   true);
}

// One bird's phrase: a couple of tweets, then a trill or a whistle.
void Phrase(synth::Samples& out, synth::Noise& noise, float start, float pitch, float level) {
    float at = start;
    int tweets = 2 + static_cast<int>(noise.Uniform(0.0f, 2.0f));
    for (int i = 0; i < tweets; ++i) {
        float from = pitch * noise.Uniform(0.9f, 1.05f);
        Chirp(out, at, from, from * noise.Uniform(1.3f, 1.6f), noise.Uniform(0.06f, 0.09f), level);
        at += noise.Uniform(0.11f, 0.16f);
    }
    if (noise.Next() > 0.0f)
        Trill(out, noise, at + 0.05f, pitch * 1.1f, level * 0.8f);
    else
        Whistle(out, at + 0.05f, pitch * 0.8f, level * 0.9f);
}

// Frequencies of the notes used, by name, in equal temperament from A4 = 440 Hz.
float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

constexpr int C4 = -9, D4 = -7, E4 = -5, F4 = -4, G4 = -2, A4 = 0, B4 = 2;
constexpr int C5 = 3, D5 = 5, E5 = 7, G5 = 10, A5 = 12, C6 = 15;
constexpr int rest = 100;

struct MelodyNote {
    int pitch;
    float beats;
};

// Eight bars over I - vi - IV - V - I - vi - V - I; mostly steps, resting on the tonic.
const std::vector<MelodyNote> melody = {
    {E5, 1}, {G5, 1}, {A5, 1}, {G5, 1},   {E5, 1},    {C5, 1},    {D5, 2}, {C5, 1}, {D5, 1},
    {E5, 1}, {G5, 1}, {D5, 3}, {rest, 1}, {E5, 1},    {G5, 1},    {C6, 1}, {A5, 1}, {G5, 1},
    {E5, 1}, {A5, 2}, {G5, 1}, {E5, 1},   {D5, 0.5f}, {E5, 0.5f}, {D5, 1}, {C5, 3}, {rest, 1},
};

// Root position triads in the fourth octave, one per bar.
const std::vector<std::vector<int>> chords = {
    {C4, E4, G4}, {A4 - 12, C4, E4}, {F4, A4, C5}, {G4, B4, D5},
    {C4, E4, G4}, {A4 - 12, C4, E4}, {G4, B4, D5}, {C4, E4, G4},
};

void AddMelody(synth::Samples& out) {
    float at = 0.0f;
    for (const MelodyNote& note : melody) {
        float seconds = note.beats * SoundLoops::beatSeconds;
        if (note.pitch != rest)
            // A music box: quick onset, a long gentle fade, a faint octave for sparkle.
            synth::AddTone(out, at,
                           Tone{.frequency = Note(note.pitch),
                                .seconds = seconds + 0.9f,
                                .amplitude = 0.32f,
                                .attack = 0.008f,
                                .decay = 0.55f,
                                .release = 0.4f,
                                .harmonics = {1.0f, 0.22f, 0.05f, 0.0f}},
                           true);
        at += seconds;
    }
}

void AddChords(synth::Samples& out) {
    float bar = 4.0f * SoundLoops::beatSeconds;
    for (std::size_t i = 0; i < chords.size(); ++i) {
        float start = bar * static_cast<float>(i);
        for (int pitch : chords[i])
            // A pad that swells in and overlaps the next bar a little, so chords blend.
            synth::AddTone(out, start,
                           Tone{.frequency = Note(pitch),
                                .seconds = bar + 0.5f,
                                .amplitude = 0.07f,
                                .attack = 0.5f,
                                .release = 0.9f,
                                .harmonics = {1.0f, 0.1f, 0.0f, 0.0f}},
                           true);
        // The root two octaves down, on the first and third beats.
        for (int beat : {0, 2})
            synth::AddTone(out, start + SoundLoops::beatSeconds * static_cast<float>(beat),
                           Tone{.frequency = Note(chords[i][0] - 12),
                                .seconds = 1.4f,
                                .amplitude = 0.16f,
                                .attack = 0.02f,
                                .decay = 0.6f,
                                .release = 0.3f,
                                .harmonics = {1.0f, 0.3f, 0.0f, 0.0f}},
                           true);
    }
}

} // namespace

SoundLoops::Clip SoundLoops::BirdSong() {
    return synth::Deferred("BirdSong", birdSongSeconds, 0.6f, [](synth::Samples& out) {
        synth::Noise noise(0xB1DDu);
        // A near bird and a farther, lower one answering it; gaps of quiet in between.
        for (float at = 0.4f; at < birdSongSeconds - 0.5f; at += noise.Uniform(1.6f, 2.6f))
            Phrase(out, noise, at, noise.Uniform(2800.0f, 3300.0f), 0.5f);
        for (float at = 1.3f; at < birdSongSeconds - 0.5f; at += noise.Uniform(2.4f, 3.6f))
            Phrase(out, noise, at, noise.Uniform(2100.0f, 2400.0f), 0.25f);
    });
}

SoundLoops::Clip SoundLoops::Music() {
    const float seconds = static_cast<float>(musicBars) * 4.0f * beatSeconds;
    return synth::Deferred("Music", seconds, 0.5f, [](synth::Samples& out) {
        AddChords(out);
        AddMelody(out);
    });
}
