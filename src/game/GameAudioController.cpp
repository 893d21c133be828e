/*
 * Turns game events into calls on the sound pool, and keeps footsteps and bird song going from
 * OnUpdate. PlayWalk starts one random step and its timer; while playingWalk stays set, OnUpdate
 * starts the next step when the timer runs out, until StopWalk clears the flag. The static events
 * reach the clips through Instance.
 */
#include "game/GameAudioController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "game/AudioManager.h"

void GameAudioController::Awake() {
    Instance = this;
}

void GameAudioController::OnDestroy() {
    if (Instance == this)
        Instance = nullptr;
}

void GameAudioController::OnUpdate(float dt) {
    timeTillNextWalk -= dt;
    if (timeTillNextWalk <= 0.0f && playingWalk) {
        // PlayWalk does nothing while the flag is set, so it is lowered first. With a 0.5 s clip
        // and updates 0.25 s apart, the second update starts the next step.
        playingWalk = false;
        PlayWalk();
    }
    if (!playingBirds) {
        // Nothing here lowers this flag again, so the song is requested once and its loop keeps it
        // going.
        playingBirds = true;
        PlayBirds();
    }
}

void GameAudioController::Play(const Clip& clip) {
    if (AudioManager::Manager)
        AudioManager::Manager->PlaySound(clip);
}

void GameAudioController::PlayWalk() {
    GameAudioController* self = Instance;
    if (!self || self->playingWalk || self->Walks.empty())
        return;
    int pick = engine::Random::Range(0, static_cast<int>(self->Walks.size()));
    self->walkClip = self->Walks[pick];
    Play(self->walkClip);
    // An unset clip counts as zero seconds, so the next update picks again.
    self->timeTillNextWalk = self->walkClip ? self->walkClip->length() : 0.0f;
    self->playingWalk = true;
}

void GameAudioController::StopWalk() {
    GameAudioController* self = Instance;
    if (!self)
        return;
    self->playingWalk = false;
    if (AudioManager::Manager)
        AudioManager::Manager->StopSound(self->walkClip);
}

void GameAudioController::PlayPlace() {
    if (Instance)
        Play(Instance->Place);
}

void GameAudioController::PlayRemove() {
    if (Instance)
        Play(Instance->Remove);
}

void GameAudioController::PlayWaterEnter() {
    if (Instance)
        Play(Instance->EnterWater);
}

void GameAudioController::PlayWaterExit() {
    if (Instance)
        Play(Instance->LeaveWater);
}

void GameAudioController::PlayLand() {
    if (Instance)
        Play(Instance->Land);
}

void GameAudioController::PlayHatchEgg() {
    if (Instance)
        Play(Instance->Hatch);
}

void GameAudioController::PlayBirds() {
    if (Instance && AudioManager::Manager)
        AudioManager::Manager->PlaySoundLooping(Instance->BirdSong, birdSongVolume);
}

void GameAudioController::SetMusicMuted(bool muted) {
    // No muted state is kept: a source added to the camera later is not muted by an earlier call.
    if (engine::Camera* camera = engine::Camera::main())
        for (engine::AudioSource* source :
             camera->gameObject().GetComponents<engine::AudioSource>())
            source->SetMute(muted);
}

void GameAudioController::PauseMusic() {
    SetMusicMuted(true);
}

void GameAudioController::ResumeMusic() {
    SetMusicMuted(false);
}

void GameAudioController::ResetSounds() {}
