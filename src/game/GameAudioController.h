#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

// The game's sound events. The clips are set by the scene; the events are static so that any
// part of the game can raise them, and they play through AudioManager::Manager. With no live
// controller or pool they do nothing.
class GameAudioController : public engine::Component {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    // The live instance, from the moment it is created.
    static inline GameAudioController* Instance = nullptr;

    std::vector<Clip> Walks;
    Clip Place;
    Clip Remove;
    Clip Hatch;
    Clip EnterWater;
    Clip LeaveWater;
    Clip BirdSong;
    Clip Land;

    bool playingWalk = false;
    // Seconds until the footstep playing now has ended.
    float timeTillNextWalk = 0.0f;
    bool playingBirds = false;
    Clip walkClip;

    // Bird song's volume on its looping pooled source.
    static constexpr float birdSongVolume = 0.3f;

    void Awake() override;
    void OnDestroy() override;

    // Called by the game manager once a frame: chains footsteps and starts the bird song.
    void OnUpdate(float dt);

    static void PlayWalk();
    static void StopWalk();
    static void PlayPlace();
    static void PlayRemove();
    static void PlayWaterEnter();
    static void PlayWaterExit();
    static void PlayLand();
    static void PlayHatchEgg();
    static void PlayBirds();
    // Mute and unmute every audio source on the main camera's object (engine::Camera::main).
    static void PauseMusic();
    static void ResumeMusic();
    // Called by AudioManager::StopAll; it has nothing to reset.
    static void ResetSounds();

private:
    static void Play(const Clip& clip);
    static void SetMusicMuted(bool muted);
};
