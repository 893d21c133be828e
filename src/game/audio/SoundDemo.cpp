/*
 * Steps through a timed table of sound cues, shows the name of the one last started and begins
 * again after each cycle. Build puts the component on the audio controller's own object and sets
 * up a camera with looping music. From then on Update drives everything: it fires the cues that
 * have fallen due, wraps the clock, passes the frame time to the controller and redraws the label.
 */
#include "game/audio/SoundDemo.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenOverlay.h"
#include "game/AudioManager.h"
#include "game/GameAudioController.h"
#include "game/GameSounds.h"
#include "game/audio/SoundLibrary.h"

namespace {

// With no manager nothing plays, though a cue that has a name still changes the label.
void RisingChime() {
    if (AudioManager::Manager)
        AudioManager::Manager->PlaySoundWithIncreasingPitch(
            engine::Resources::Load<engine::AudioClip>(SoundLibrary::place));
}

} // namespace

void SoundDemo::Build(engine::Scene& scene) {
    GameAudioController& controller = GameSounds::Add(scene);
    controller.gameObject().AddComponent<SoundDemo>().controller = &controller;

    engine::GameObject* camera = engine::GameObject::Create("Main Camera", scene);
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>().backgroundColor = {0.51f, 0.77f, 0.92f, 1.0f};
    auto& music = camera->AddComponent<engine::AudioSource>();
    music.SetClip(engine::Resources::Load<engine::AudioClip>(SoundLibrary::music));
    music.SetLoop(true);
    music.playOnAwake = true;
}

const std::vector<SoundDemo::Cue>& SoundDemo::Cues() {
    // Update stops at the first entry that is not yet due, so the times must ascend, and they must
    // stay below cycleSeconds. An empty name leaves the earlier label up, so the three chimes
    // share one.
    static const std::vector<Cue> cues = {
        {0.1f, "footsteps", &GameAudioController::PlayWalk},
        {0.6f, "place", &GameAudioController::PlayPlace},
        {1.0f, "remove", &GameAudioController::PlayRemove},
        {1.4f, "land", &GameAudioController::PlayLand},
        {1.8f, "footsteps stop", &GameAudioController::StopWalk},
        {2.0f, "into the water", &GameAudioController::PlayWaterEnter},
        {2.7f, "out of the water", &GameAudioController::PlayWaterExit},
        {3.0f, "rising chimes", &RisingChime},
        {3.2f, "", &RisingChime},
        {3.4f, "", &RisingChime},
        {3.6f, "a dragon hatches", &GameAudioController::PlayHatchEgg},
    };
    return cues;
}

void SoundDemo::Update() {
    float dt = engine::Time::deltaTime();
    elapsed_ += dt;
    const std::vector<Cue>& cues = Cues();
    // A loop, so a long frame catches up: going from 0.9 to 1.5 seconds fires both remove and
    // land.
    while (next_ < cues.size() && cues[next_].at <= elapsed_) {
        if (*cues[next_].what) {
            engine::log::Info("audio", "sound demo: {}", cues[next_].what);
            showing_ = cues[next_].what;
        }
        cues[next_].action();
        ++next_;
    }
    // Keeps the overshoot, so 6.02 becomes 0.02 and the cycle does not drift.
    if (elapsed_ >= cycleSeconds) {
        elapsed_ -= cycleSeconds;
        next_ = 0;
    }
    // Stands in for the game manager's call.
    if (controller)
        controller->OnUpdate(dt);
    ShowLabel();
}

void SoundDemo::ShowLabel() const {
    auto width = static_cast<float>(engine::Screen::width);
    auto height = static_cast<float>(engine::Screen::height);
    // At a height of 720 this is 60; the caption strip then starts at 684, is 30 high and has text
    // of size 20.
    int size = engine::Screen::height / 12;
    engine::ScreenOverlay::Label({{0.0f, 0.0f, width, height},
                                  showing_,
                                  size,
                                  {1.0f, 1.0f, 1.0f, 1.0f},
                                  engine::TextAnchor::MiddleCenter});
    engine::ScreenOverlay::Label({{0.0f, height - size * 0.6f, width, size * 0.5f},
                                  "sound demo: music, bird song and the game's sounds in turn",
                                  size / 3,
                                  {0.1f, 0.2f, 0.35f, 1.0f},
                                  engine::TextAnchor::MiddleCenter});
}
