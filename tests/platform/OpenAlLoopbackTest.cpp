/*
 * Plays game sounds through OpenAL and judges silence, clipping and playback state from the
 * samples that come out. The fixture installs a loopback device in engine::Audio; Record then
 * alternates one engine frame with one rendered block, and the tests measure the loudness or peak
 * of the result. The last test uses an AudioSession instead and checks the source's playing state
 * rather than samples.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "game/GameAudioController.h"
#include "game/audio/SoundDemo.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/OpenAlDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

namespace {

constexpr int rate = 48000;
constexpr int framesPerSecond = 64;
// Divides exactly: 48000 / 64 = 750 sample pairs a frame. A remainder would make the recording run
// short of the engine's time.
constexpr int samplesPerFrame = rate / framesPerSecond;

float Rms(std::span<const float> samples) {
    double energy = 0.0;
    for (float sample : samples)
        energy += double(sample) * sample;
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(energy / samples.size()));
}

float Peak(std::span<const float> samples) {
    float peak = 0.0f;
    for (float sample : samples)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

// Sound objects on a loopback device, stepped frame by frame while the mix of each frame is
// rendered into a stereo recording.
class OpenAlLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto device = platform::OpenAlDevice::OpenLoopback(rate);
        ASSERT_TRUE(device) << "OpenAL Soft offers the loopback device";
        // Taken before the move below empties the owner; the pointer is good until TearDown
        // replaces the device.
        device_ = device.get();
        engine::Audio::SetDevice(std::move(device));
    }
    void TearDown() override {
        engine::Audio::SetDevice(nullptr);
        // The volume is static and would carry over into the next test.
        engine::AudioListener::SetVolume(1.0f);
    }

    // Runs frames for the given seconds and returns what was heard, interleaved stereo.
    std::vector<float> Record(float seconds) {
        // Adding a half rounds to whole frames: 0.3 s is 19.2 frames, so 19 are run and 19 * 750 *
        // 2 = 28500 floats come back.
        int frames = static_cast<int>(seconds * framesPerSecond + 0.5f);
        std::vector<float> heard(static_cast<std::size_t>(frames * samplesPerFrame * 2));
        for (int i = 0; i < frames; ++i) {
            engine_.Frame(1.0f / framesPerSecond);
            device_->Render(std::span(heard).subspan(std::size_t(i) * samplesPerFrame * 2,
                                                     samplesPerFrame * 2));
        }
        return heard;
    }
    engine::AudioSource& AddSpeaker(std::shared_ptr<engine::AudioClip> clip) {
        auto& source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
        source.SetClip(std::move(clip));
        return source;
    }

    engine::Engine engine_;
    platform::OpenAlDevice* device_ = nullptr;
};

std::shared_ptr<engine::AudioClip> Hum(float seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * 44100.0f));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            0.5f * static_cast<float>(std::sin(2.0 * 3.14159265 * 330.0 * double(i) / 44100.0));
    return engine::AudioClip::Create("hum", std::move(samples), 44100);
}

} // namespace

TEST_F(OpenAlLoopbackTest, AFewSecondsOfGameSoundRecordToAWavThatIsNeitherSilentNorClipped) {
    engine::Random::InitState(3);
    SoundDemo::Build(engine_.scenes().activeScene());
    std::vector<float> heard = Record(5.0f);

    auto folder = std::filesystem::path(::testing::TempDir()) / "hatchling-audio";
    std::filesystem::create_directories(folder);
    auto file = folder / "game-sound.wav";
    ASSERT_TRUE(engine::WriteWavFile(file, heard, 2, rate));
    EXPECT_EQ(std::filesystem::file_size(file), 58u + heard.size() * sizeof(float));
    std::cout << "recorded " << file.string() << "\n";

    EXPECT_GT(Rms(heard), 0.02f) << "not silent";
    // A sample of exactly 1.0 counts as clipped. The windows checked next are 48000 floats long,
    // half a second because two channels are interleaved, and start after the first frame.
    EXPECT_LT(Peak(heard), 1.0f) << "not clipped";
    // The music carries on under everything: no half second is quiet.
    for (std::size_t start = samplesPerFrame * 2; start + rate < heard.size(); start += rate)
        EXPECT_GT(Rms(std::span(heard).subspan(start, rate)), 0.01f) << "at sample " << start;
}

TEST_F(OpenAlLoopbackTest, WhatIsHeardFollowsPlayPauseStopAndTheEndOfTheClip) {
    // Half a second of clip outlasts the first step's 19 frames (0.297 s) but not a second such
    // stretch: the resumed step plays the remaining 0.2 s and the next one finds the end passed.
    engine::AudioSource& source = AddSpeaker(Hum(0.5f));
    struct Step {
        const char* what;
        std::function<void()> action;
        bool heard;
    };
    // The steps run in order on one source, so each starts from the state the last one left. The
    // one-shot lasts 1 s because it must still sound through the two listener steps after it, 57
    // frames or 0.89 s in all.
    const Step steps[] = {
        {"playing", [&] { source.Play(); }, true},
        {"paused", [&] { source.Pause(); }, false},
        {"resumed", [&] { source.UnPause(); }, true},
        {"past the end", [] {}, false},
        {"played again", [&] { source.Play(); }, true},
        {"stopped", [&] { source.Stop(); }, false},
        {"as a one-shot", [&] { source.PlayOneShot(Hum(1.0f), 0.5f); }, true},
        {"with the listener off", [] { engine::AudioListener::SetVolume(0.0f); }, false},
        {"with the listener on", [] { engine::AudioListener::SetVolume(1.0f); }, true},
        {"muted", [&] { source.SetMute(true); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.action();
        // Gain changes ramp over a few milliseconds; judge what follows them.
        std::vector<float> heard = Record(0.3f);
        float level = Rms(std::span(heard).subspan(heard.size() / 4));
        if (step.heard)
            EXPECT_GT(level, 0.05f);
        else
            EXPECT_LT(level, 1e-4f);
    }
}

TEST_F(OpenAlLoopbackTest, PauseMusicSilencesTheMainCameraAndResumeMusicBringsItBack) {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    auto& music = camera->AddComponent<engine::AudioSource>();
    // Five seconds outlast the three recordings of 0.25 s, so the quiet in the middle cannot be
    // the clip's end.
    music.SetClip(Hum(5.0f));
    music.Play();
    EXPECT_GT(Rms(Record(0.25f)), 0.05f);
    GameAudioController::PauseMusic();
    std::vector<float> paused = Record(0.25f);
    EXPECT_LT(Rms(std::span(paused).subspan(paused.size() / 4)), 1e-4f);
    GameAudioController::ResumeMusic();
    std::vector<float> resumed = Record(0.25f);
    EXPECT_GT(Rms(std::span(resumed).subspan(resumed.size() / 4)), 0.05f);
}

TEST(AudioSession, OpensTheDefaultDeviceOrFallsBackToSilenceAndRestoresSilenceAfter) {
    engine::Engine engine;
    {
        // The inner scope ends the session while the engine lives on, which the checks after it
        // need.
        platform::AudioSession session(engine);
        bool silent = engine::Audio::device().name() == "silent";
        EXPECT_EQ(session.audible(), !silent);
        auto& source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
        source.SetClip(Hum(0.25f));
        source.Play();
        for (int i = 0; i < 8; ++i)
            engine.Frame(1.0f / framesPerSecond);
        // Eight frames of 1/64 s are 0.125 s, half the clip; eight more make 0.25 s, its whole
        // length.
        EXPECT_TRUE(source.isPlaying());
        for (int i = 0; i < 8; ++i)
            engine.Frame(1.0f / framesPerSecond);
        EXPECT_FALSE(source.isPlaying()) << "the clip's end, on whatever device";
    }
    EXPECT_EQ(engine::Audio::device().name(), "silent");
    // The engine must still run a frame once the session is gone.
    engine.Frame(1.0f / framesPerSecond);
}
