#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

#include <array>
#include <limits>
#include <memory>
#include <string_view>

// The pool of audio sources that every sound effect plays through. The pool is made once, when
// the component starts; a sound that finds every pooled source busy is dropped, never queued.
class AudioManager : public engine::Component {
public:
    static constexpr int poolSize = 10;
    // Quick repeats of a rising-pitch sound climb while they come closer than this (seconds).
    static constexpr float pitchResetWindow = 0.8f;
    static constexpr std::string_view MUSIC_MUTED = "MusicMuted";
    static constexpr std::string_view SOUND_MUTED = "SoundMuted";

    // The live instance, from the moment it is created.
    static inline AudioManager* Manager = nullptr;

    // The first and second audio source on this object; taken from it when the scene left them
    // unset.
    engine::AudioSource* oneShotSource = nullptr;
    engine::AudioSource* pitchSource = nullptr;

    std::array<engine::AudioSource*, poolSize> pooledSources{};
    // True while PauseAll holds that pooled source paused.
    std::array<bool, poolSize> pausedFlags{};
    int pitchCount = 1;
    // Game time of the last rising-pitch sound; "long ago" until the first one.
    float lastPitchTime = -std::numeric_limits<float>::infinity();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
    void PlaySoundLooping(const std::shared_ptr<engine::AudioClip>& clip, float volume);
    void StopSound(const std::shared_ptr<engine::AudioClip>& clip);
    void PauseAll();
    void ResumeAll();
    void StopAll();
    void PlaySoundOneShot(const std::shared_ptr<engine::AudioClip>& clip);
    void PlaySoundWithIncreasingPitch(const std::shared_ptr<engine::AudioClip>& clip);

    // Pitch factor of piano key n relative to key 1: one equal-tempered semitone per step.
    static float GetSoundTone(int n);

private:
    bool IsFree(int index) const;
    // Index of the first free pooled source, or -1.
    int FirstFree() const;
    void LoopOn(int index, float volume);
    void ResetOneShotPitch();
};
