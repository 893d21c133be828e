/*
 * Tests how AudioManager shares out its pool of sources: which one a new sound takes, what happens
 * when none is free, and how looping, pausing and stopping change that. The tests play clips of
 * known length, let game time pass, and then ask the fixture which pool indexes hold a clip and
 * how many are playing. The two sources outside the pool, for one-shots and for rising pitch, are
 * tested separately.
 */
#include "AudioPoolFixture.h"
#include "engine/core/Time.h"

#include <cmath>
#include <vector>

using Clip = std::shared_ptr<engine::AudioClip>;

TEST_F(AudioPoolTest, StartingMakesTenPooledSourcesBesideTheTwoOfTheScene) {
    EXPECT_EQ(AudioManager::Manager, manager_);
    auto sources = sounds_->GetComponents<engine::AudioSource>();
    // Two sources from the fixture plus the ten of the pool. The manager adds its own after those
    // two, so pool index i is component 2 + i.
    ASSERT_EQ(sources.size(), 12u);
    EXPECT_EQ(manager_->oneShotSource, sources[0]);
    EXPECT_EQ(manager_->pitchSource, sources[1]);
    for (int i = 0; i < AudioManager::poolSize; ++i) {
        EXPECT_EQ(manager_->pooledSources[i], sources[2 + i]);
        EXPECT_EQ(manager_->pooledSources[i]->volume(), 1.0f);
    }
}

TEST_F(AudioPoolTest, TheEleventhLongSoundIsDroppedAndAFinishedSourceIsFreeAgain) {
    std::vector<Clip> clips;
    // Only the first clip is short: after half a second source 0 is free while the other nine
    // still play.
    for (int i = 0; i < 11; ++i)
        clips.push_back(MakeClip(i == 0 ? 0.5f : 5.0f, "long" + std::to_string(i)));
    for (const Clip& clip : clips)
        manager_->PlaySound(clip);
    EXPECT_EQ(PlayingCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Holders(clips[i]), std::vector<int>{i});
    // With no source free the sound is dropped, not queued, so it has to be played again below to
    // be heard.
    EXPECT_TRUE(Holders(clips[10]).empty());

    RunSeconds(0.5f);
    manager_->PlaySound(clips[10]);
    EXPECT_EQ(Holders(clips[10]), std::vector<int>{0}) << "the short sound's source is free";
    EXPECT_EQ(PlayingCount(), 10);
}

TEST_F(AudioPoolTest, LoopingAClipAlreadyHeldRestartsThatSourceAtTheNewVolume) {
    Clip song = MakeClip(3.0f, "song");
    // Takes source 0, so the song lands on source 1. The restart must then find the source by its
    // clip, as merely taking the first free one would give source 2.
    manager_->PlaySound(MakeClip(5.0f, "other"));
    manager_->PlaySoundLooping(song, 0.3f);
    RunSeconds(1.0f);
    manager_->PlaySoundLooping(song, 0.6f);

    ASSERT_EQ(Holders(song), std::vector<int>{1});
    engine::AudioSource& source = *manager_->pooledSources[1];
    EXPECT_EQ(source.time(), 0.0f);
    EXPECT_EQ(source.volume(), 0.6f);
    EXPECT_TRUE(source.loop());
    EXPECT_EQ(PlayingCount(), 2);
    // Seven seconds is more than two passes of the 3-second song, so only looping can keep it
    // playing.
    RunSeconds(7.0f);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioPoolTest, PausedSourcesAreNotReusedUntilResumedOrStopped) {
    for (int i = 0; i < 3; ++i)
        manager_->PlaySound(MakeClip(2.0f, "first" + std::to_string(i)));
    RunSeconds(0.5f);
    manager_->PauseAll();
    EXPECT_EQ(PlayingCount(), 0);

    // Sources 0 to 2 are silent but paused. Treating them as free would overwrite sounds that
    // ResumeAll has to bring back, so the new clip goes to source 3.
    Clip next = MakeClip(2.0f, "next");
    manager_->PlaySound(next);
    EXPECT_EQ(Holders(next), std::vector<int>{3});

    manager_->ResumeAll();
    EXPECT_EQ(PlayingCount(), 4);
    EXPECT_EQ(manager_->pooledSources[0]->time(), 0.5f) << "resumed where it was paused";
    // The first three sounds have now played 0.5 + 1.5 = 2 seconds, their full length, while
    // "next" has played only 1.5. Source 0 is therefore the first free one.
    RunSeconds(1.5f);
    Clip afterResume = MakeClip(2.0f, "after resume");
    manager_->PlaySound(afterResume);
    EXPECT_EQ(Holders(afterResume), std::vector<int>{0}) << "the resumed sounds have ended";

    // Stopping must also clear the paused flags; a flag left set would keep source 0 out of use
    // and send the next clip elsewhere.
    manager_->PauseAll();
    manager_->StopAll();
    EXPECT_EQ(PlayingCount(), 0);
    Clip afterStop = MakeClip(2.0f, "after stop");
    manager_->PlaySound(afterStop);
    EXPECT_EQ(Holders(afterStop), std::vector<int>{0});
    for (bool flag : manager_->pausedFlags)
        EXPECT_FALSE(flag);
}

TEST_F(AudioPoolTest, StopSoundStopsAndUnloopsEveryHolderOfTheClip) {
    Clip step = MakeClip(1.0f, "step");
    Clip other = MakeClip(1.0f, "other");
    manager_->PlaySound(step);
    manager_->PlaySound(other);
    manager_->PlaySound(step);
    // Source 0 already holds this clip, so it is restarted as a loop and no fourth source is
    // taken. StopSound then has sources 0 and 2 to stop, and a loop to switch off on source 0.
    manager_->PlaySoundLooping(step, 1.0f);
    manager_->StopSound(step);
    EXPECT_EQ(PlayingCount(), 1);
    EXPECT_TRUE(manager_->pooledSources[1]->isPlaying());
    EXPECT_FALSE(manager_->pooledSources[0]->loop());
    manager_->StopSound(nullptr);
    manager_->PlaySound(nullptr);
    manager_->PlaySoundLooping(nullptr, 1.0f);
    EXPECT_EQ(PlayingCount(), 1);
}

TEST_F(AudioPoolTest, RisingPitchClimbsASemitoneForEachQuickRepeatAndDropsAfterAPause) {
    Clip ding = MakeClip(0.3f, "ding");
    engine::AudioSource& pitch = *manager_->pitchSource;
    std::vector<float> heard;
    for (int i = 0; i < 3; ++i) {
        manager_->PlaySoundWithIncreasingPitch(ding);
        heard.push_back(pitch.pitch());
        RunSeconds(0.5f);
    }
    // Together with the wait at the end of the loop this makes a full second since the last ding.
    // Half a second counted as a quick repeat; a second does not, and the pitch falls back to 1.
    RunSeconds(0.5f);
    manager_->PlaySoundWithIncreasingPitch(ding);
    heard.push_back(pitch.pitch());

    const float semitone = std::pow(2.0f, 1.0f / 12.0f);
    EXPECT_FLOAT_EQ(heard[0], 1.0f) << "the first sound of the game is not raised";
    EXPECT_FLOAT_EQ(heard[1], semitone);
    EXPECT_FLOAT_EQ(heard[2], semitone * semitone);
    EXPECT_FLOAT_EQ(heard[3], 1.0f);
    EXPECT_TRUE(pitch.isPlaying());
}

TEST_F(AudioPoolTest, RisingPitchStopsClimbingAtFourteenSemitones) {
    Clip ding = MakeClip(0.1f, "ding");
    for (int i = 0; i < 20; ++i) {
        manager_->PlaySoundWithIncreasingPitch(ding);
        RunSeconds(0.25f);
    }
    // A count of 1 means the plain pitch, so 15 is fourteen semitones up, a ratio of about 2.24.
    // Twenty quick repeats would go past it without the limit.
    EXPECT_EQ(manager_->pitchCount, 15);
    EXPECT_FLOAT_EQ(manager_->pitchSource->pitch(), std::pow(2.0f, 14.0f / 12.0f));
}

TEST_F(AudioPoolTest, OneShotsOverlapOnTheirSourceAtPitchOne) {
    Clip pop = MakeClip(0.5f, "pop");
    engine::AudioSource& shots = *manager_->oneShotSource;
    shots.SetPitch(1.5f);
    manager_->PlaySound(MakeClip(0.1f));
    EXPECT_EQ(shots.pitch(), 1.0f) << "every pooled sound sets the one-shot pitch back";
    shots.SetPitch(1.5f);
    manager_->PlaySoundOneShot(pop);
    EXPECT_EQ(shots.pitch(), 1.0f);
    // The first pop sounds from 0 to 0.5 seconds and the second from 0.25 to 0.75. At 0.625 only
    // the second is left, and at 0.75 both have ended.
    RunSeconds(0.25f);
    manager_->PlaySoundOneShot(pop);
    RunSeconds(0.375f);
    EXPECT_TRUE(shots.isPlaying());
    RunSeconds(0.125f);
    EXPECT_FALSE(shots.isPlaying());
    EXPECT_EQ(PlayingCount(), 0) << "one-shots take no pooled source";
}

TEST(AudioManagerTone, GetSoundToneIsTheRatioOfPianoKeyNToKeyOne) {
    struct Case {
        int key;
        double expected;
    };
    // Each key is a factor of 2^(1/12) above the one before: key 13 is an octave up, key 49 four
    // octaves (2^4 = 16), and key 0 a semitone below key 1.
    for (Case c : {Case{1, 1.0}, Case{2, std::pow(2.0, 1.0 / 12.0)}, Case{13, 2.0},
                   Case{15, std::pow(2.0, 14.0 / 12.0)}, Case{49, 16.0},
                   Case{0, std::pow(2.0, -1.0 / 12.0)}}) {
        SCOPED_TRACE(c.key);
        EXPECT_NEAR(AudioManager::GetSoundTone(c.key), c.expected, 1e-5 * c.expected);
    }
}

TEST(AudioManagerWiring, TheOneShotSourcesComeFromTheSceneWhenSetThere) {
    engine::Engine engine;
    engine::GameObject* object = engine::GameObject::Create("Sounds");
    auto& first = object->AddComponent<engine::AudioSource>();
    object->AddComponent<engine::AudioSource>();
    auto& third = object->AddComponent<engine::AudioSource>();
    // While the object is inactive the manager does not start, which leaves time to set its two
    // sources. The third and first are chosen because they differ from the first two it would
    // otherwise take.
    object->SetActive(false);
    auto& manager = object->AddComponent<AudioManager>();
    manager.oneShotSource = &third;
    manager.pitchSource = &first;
    object->SetActive(true);
    EXPECT_EQ(manager.oneShotSource, &third);
    EXPECT_EQ(manager.pitchSource, &first);
}
