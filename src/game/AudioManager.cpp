/*
 * Plays sound effects through ten pooled sources and two of the object's own, one for one-shot
 * sounds and one for runs of rising pitch. Awake picks those two before Start adds the pool to the
 * same object; until Start has run, pooled sounds are dropped. A pooled sound takes the first free
 * source, and PauseAll marks the sources it halts so that they are not handed out while marked.
 */
#include "game/AudioManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/GameAudioController.h"

#include <cmath>
#include <vector>

namespace {
// The count may still step from 14 to 15, so the highest key is 15, 14 semitones above key 1: a
// factor of 2^(14/12), about 2.24.
constexpr int highestPitchStep = 14;
}

void AudioManager::Awake() {
    Manager = this;
    std::vector<engine::AudioSource*> sources = gameObject().GetComponents<engine::AudioSource>();
    if (!oneShotSource && !sources.empty())
        oneShotSource = sources[0];
    if (!pitchSource && sources.size() > 1)
        pitchSource = sources[1];
    if (!oneShotSource || !pitchSource)
        engine::log::Warning("audio", "AudioManager: the one-shot and rising-pitch sources are "
                                      "missing; those sounds are not played");
}

void AudioManager::Start() {
    for (engine::AudioSource*& source : pooledSources) {
        source = &gameObject().AddComponent<engine::AudioSource>();
        source->SetVolume(1.0f);
    }
    pausedFlags.fill(false);
}

void AudioManager::OnDestroy() {
    if (Manager == this)
        Manager = nullptr;
}

bool AudioManager::IsFree(int index) const {
    const engine::AudioSource* source = pooledSources[index];
    // PauseAll's mark counts as busy even when the source does not report playing, so that its
    // clip is still there for ResumeAll.
    if (!source || pausedFlags[index])
        return false;
    return !source->clip() || !source->isPlaying();
}

int AudioManager::FirstFree() const {
    for (int i = 0; i < poolSize; ++i)
        if (IsFree(i))
            return i;
    return -1;
}

void AudioManager::ResetOneShotPitch() {
    if (oneShotSource)
        oneShotSource->SetPitch(1.0f);
}

void AudioManager::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip)
        return;
    if (int index = FirstFree(); index >= 0) {
        pooledSources[index]->SetClip(clip);
        pooledSources[index]->Play();
        pausedFlags[index] = false;
    }
    ResetOneShotPitch();
}

void AudioManager::LoopOn(int index, float volume) {
    engine::AudioSource& source = *pooledSources[index];
    source.SetVolume(volume);
    source.SetLoop(true);
    source.Play();
    pausedFlags[index] = false;
}

void AudioManager::PlaySoundLooping(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (!clip) {
        engine::log::Warning("audio", "AudioManager: PlaySound() - * AudioClip == null *");
        return;
    }
    for (int i = 0; i < poolSize; ++i) {
        // A source that already holds the clip is restarted in place, even if stopped or paused,
        // so repeated calls do not fill the pool with copies of one loop.
        if (pooledSources[i] && pooledSources[i]->clip() == clip) {
            LoopOn(i, volume);
            ResetOneShotPitch();
            return;
        }
    }
    if (int index = FirstFree(); index >= 0) {
        pooledSources[index]->SetClip(clip);
        LoopOn(index, volume);
    }
    ResetOneShotPitch();
}

void AudioManager::StopSound(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip)
        return;
    for (int i = 0; i < poolSize; ++i) {
        if (!pooledSources[i] || pooledSources[i]->clip() != clip)
            continue;
        pooledSources[i]->Stop();
        // PlaySound leaves the loop setting as it finds it, so a source freed with it on would
        // repeat the next short sound.
        pooledSources[i]->SetLoop(false);
        pausedFlags[i] = false;
    }
}

void AudioManager::PauseAll() {
    for (int i = 0; i < poolSize; ++i) {
        // Marks are only added here, so a second PauseAll keeps those of the first and one
        // ResumeAll restarts them all.
        if (pooledSources[i] && pooledSources[i]->isPlaying()) {
            pooledSources[i]->Pause();
            pausedFlags[i] = true;
        }
    }
}

void AudioManager::ResumeAll() {
    for (int i = 0; i < poolSize; ++i) {
        if (pooledSources[i] && pausedFlags[i]) {
            pooledSources[i]->Play();
            pausedFlags[i] = false;
        }
    }
}

void AudioManager::StopAll() {
    for (int i = 0; i < poolSize; ++i) {
        if (!pooledSources[i])
            continue;
        pooledSources[i]->Pause();
        pooledSources[i]->Stop();
        pooledSources[i]->SetLoop(false);
        pausedFlags[i] = false;
    }
    GameAudioController::ResetSounds();
}

void AudioManager::PlaySoundOneShot(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) {
        engine::log::Warning("audio", "AudioManager: PlaySound() - * AudioClip == null *");
        return;
    }
    if (!oneShotSource)
        return;
    oneShotSource->SetPitch(1.0f);
    oneShotSource->PlayOneShot(clip, 1.0f);
}

void AudioManager::PlaySoundWithIncreasingPitch(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip || !pitchSource)
        return;
    auto now = static_cast<float>(engine::Time::time());
    // The gap is measured from the last sound, not from the start of the run: sounds at 0, 0.5 and
    // 1.0 s get the factors 1.0, 1.06 and 1.12. The very first sound finds an infinite gap and
    // starts at 1.0.
    if (now - lastPitchTime > pitchResetWindow) {
        pitchSource->SetPitch(1.0f);
        pitchCount = 1;
    } else {
        if (pitchCount <= highestPitchStep)
            ++pitchCount;
        pitchSource->SetPitch(GetSoundTone(pitchCount));
    }
    pitchSource->PlayOneShot(clip, 1.0f);
    lastPitchTime = now;
}

// The formula reduces to 2^((n - 1) / 12): key 1 gives 1.0 and key 13, an octave higher, gives
// 2.0.
float AudioManager::GetSoundTone(int n) {
    // Key 49 is the A at 440 Hz and key 1 the A at 27.5 Hz.
    return static_cast<float>(std::pow(2.0, (n - 49) / 12.0) * 440.0 / 27.5);
}
