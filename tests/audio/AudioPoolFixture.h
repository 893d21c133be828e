/*
 * Builds the sound object the AudioManager tests work on, and offers helpers that look through the
 * pool by index to tell what is playing and which sources hold a clip.
 */
#pragma once

#include "AudioTestFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/AudioManager.h"

#include <algorithm>

// The world scene's sound object: the one-shot and rising-pitch sources, then the pool, started.
class AudioPoolTest : public AudioTest {
protected:
    // The order matters: the manager takes the first two sources for one-shots and rising pitch,
    // so they are added before it. The frame lets it start and fill the pool that the helpers
    // read.
    void SetUp() override {
        sounds_ = engine::GameObject::Create("Sounds");
        sounds_->AddComponent<engine::AudioSource>();
        sounds_->AddComponent<engine::AudioSource>();
        manager_ = &sounds_->AddComponent<AudioManager>();
        RunFrames(1);
    }

    int PlayingCount() const {
        return static_cast<int>(
            std::count_if(manager_->pooledSources.begin(), manager_->pooledSources.end(),
                          [](const engine::AudioSource* source) { return source->isPlaying(); }));
    }
    // Pooled sources holding the clip.
    std::vector<int> Holders(const std::shared_ptr<engine::AudioClip>& clip) const {
        // Compares the clip object, not its name, and counts a source whether or not it is
        // playing.
        std::vector<int> found;
        for (int i = 0; i < AudioManager::poolSize; ++i)
            if (manager_->pooledSources[i]->clip() == clip)
                found.push_back(i);
        return found;
    }

    engine::GameObject* sounds_ = nullptr;
    AudioManager* manager_ = nullptr;
};
