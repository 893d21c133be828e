/*
 * Tests the playback clock of an audio source and what it asks of its output. The timing tests
 * step the engine by counted frames and check the state one frame before a clip should end and
 * again on the frame where it ends. The device tests install a LoggingDevice, whose channels write
 * each call as a short text into a DeviceLog, and compare that list, order included, with the
 * expected one.
 */
#include "engine/audio/AudioSource.h"

#include "AudioTestFixture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

using engine::AudioSource;

namespace {

// Writes down what the source asks of its output, to check what a real device would be told.
struct DeviceLog {
    std::vector<std::string> calls;
    // Starts at a value the listener volume can never have, since that is clamped to 0 or more; a
    // device that was told nothing is thus easy to spot.
    float listenerGain = -1.0f;
};

// Turns each call into a line of text. The device and its channels write to the same log by
// reference, so the list shows the order of calls across them.
class LoggingChannel final : public engine::AudioChannel {
public:
    explicit LoggingChannel(DeviceLog& log) : log_(log) {}
    void Start(std::shared_ptr<const engine::AudioClip> clip, float offset, bool loop) override {
        Note("Start " + clip->name() + " " + Rounded(offset) + (loop ? " loop" : ""));
    }
    void StartOneShot(std::shared_ptr<const engine::AudioClip> clip, float offset,
                      float volumeScale) override {
        Note("OneShot " + clip->name() + " " + Rounded(offset) + " x" + Rounded(volumeScale));
    }
    void Stop() override { Note("Stop"); }
    void Pause() override { Note("Pause"); }
    void Resume() override { Note("Resume"); }
    void SetLoop(bool loop) override { Note(loop ? "Loop on" : "Loop off"); }
    void SetGain(float gain) override { Note("Gain " + Rounded(gain)); }
    void SetPitch(float pitch) override { Note("Pitch " + Rounded(pitch)); }

private:
    static std::string Rounded(float value) {
        // Writes hundredths as a whole number, so that expected texts need no float digits: 0.25
        // becomes 25 and 1 becomes 100. Adding a half rounds to the nearest, which holds for
        // values of zero or more.
        return std::to_string(static_cast<int>(value * 100.0f + 0.5f));
    }
    void Note(std::string call) { log_.calls.push_back(std::move(call)); }
    DeviceLog& log_;
};

class LoggingDevice final : public engine::AudioDevice {
public:
    explicit LoggingDevice(DeviceLog& log) : log_(log) {}
    std::unique_ptr<engine::AudioChannel> OpenChannel() override {
        log_.calls.push_back("Open");
        return std::make_unique<LoggingChannel>(log_);
    }
    // Kept apart from the list of calls, so the tests that compare whole lists need not mention
    // the listener.
    void SetListenerGain(float gain) override { log_.listenerGain = gain; }
    std::string_view name() const override { return "log"; }

private:
    DeviceLog& log_;
};

class AudioSourceTest : public AudioTest {
protected:
    void SetUp() override { RunFrames(1); }
    // The device and the listener volume are global, so both are put back for the tests that
    // follow.
    void TearDown() override {
        engine::Audio::SetDevice(nullptr);
        engine::AudioListener::SetVolume(1.0f);
    }
    // Created while the fixture object is constructed, after its AudioTest base and before SetUp
    // runs the first frame.
    AudioSource& source_ = engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
};

} // namespace

TEST_F(AudioSourceTest, AClipEndsOnceItsLengthHasPassedAtItsPitch) {
    struct Case {
        float pitch;
        float secondsToEnd; // of a 1-second clip
    };
    for (Case c : {Case{1.0f, 1.0f}, Case{2.0f, 0.5f}, Case{0.5f, 2.0f}}) {
        SCOPED_TRACE(c.pitch);
        source_.SetClip(MakeClip(1.0f));
        source_.SetPitch(c.pitch);
        source_.Play();
        // A clip lasts its length divided by its pitch: one second at pitch 2 ends after 0.5.
        // Stopping one frame short and then stepping once more pins the end to a single frame.
        RunFrames(FramesIn(c.secondsToEnd) - 1);
        EXPECT_TRUE(source_.isPlaying());
        RunFrames(1);
        EXPECT_FALSE(source_.isPlaying());
        EXPECT_EQ(source_.time(), 0.0f);
    }
}

TEST_F(AudioSourceTest, ALoopingClipGoesOnAndItsTimeWraps) {
    source_.SetClip(MakeClip(1.0f));
    source_.SetLoop(true);
    source_.Play();
    // Two whole passes of the one-second clip and 0.75 of a third, which leaves 0.25 to play once
    // looping is switched off.
    RunSeconds(2.75f);
    EXPECT_TRUE(source_.isPlaying());
    EXPECT_EQ(source_.time(), 0.75f);
    // Looping switched off mid-way lets the current pass finish, and no more.
    source_.SetLoop(false);
    RunSeconds(0.25f - frameSeconds);
    EXPECT_TRUE(source_.isPlaying());
    RunFrames(1);
    EXPECT_FALSE(source_.isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsAPlayingClipButResumesAPausedOne) {
    source_.SetClip(MakeClip(1.0f));
    source_.Play();
    RunSeconds(0.25f);
    source_.Play();
    EXPECT_EQ(source_.time(), 0.0f);
    RunSeconds(0.25f);
    source_.Pause();
    // Far longer than the rest of the clip: if time ran on during the pause, the position would
    // not still be 0.25.
    RunSeconds(2.0f);
    EXPECT_FALSE(source_.isPlaying());
    EXPECT_TRUE(source_.isPaused());
    EXPECT_EQ(source_.time(), 0.25f);
    source_.Play();
    EXPECT_TRUE(source_.isPlaying());
    EXPECT_FALSE(source_.isPaused());
    EXPECT_EQ(source_.time(), 0.25f);
    // The clip resumed at 0.25, so 0.75 seconds remain; a restart from zero would still be playing
    // after them.
    RunSeconds(0.75f - frameSeconds);
    EXPECT_TRUE(source_.isPlaying());
    RunFrames(1);
    EXPECT_FALSE(source_.isPlaying());
}

TEST_F(AudioSourceTest, APitchChangeMidwayAppliesFromThatMoment) {
    source_.SetClip(MakeClip(1.0f));
    source_.Play();
    // Half the clip has played at pitch 1. The other half at pitch 2 takes 0.25 seconds, so the
    // clip ends at 0.75 and not at 0.5, as it would if the new pitch applied to the whole clip.
    RunSeconds(0.5f);
    source_.SetPitch(2.0f);
    RunSeconds(0.25f - frameSeconds);
    EXPECT_TRUE(source_.isPlaying());
    // One frame before the end the position is two frames' worth short, because at pitch 2 each
    // frame covers twice its own time.
    EXPECT_EQ(source_.time(), 1.0f - 2.0f * frameSeconds);
    RunFrames(1);
    EXPECT_FALSE(source_.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopEndsThemAll) {
    source_.PlayOneShot(MakeClip(0.5f));
    RunSeconds(0.25f);
    source_.PlayOneShot(MakeClip(0.5f));
    // Now at 0.625 seconds: the first one-shot ended at 0.5 and the second runs until 0.75.
    RunSeconds(0.375f);
    EXPECT_TRUE(source_.isPlaying()) << "the second one-shot is still sounding";
    RunSeconds(0.125f);
    EXPECT_FALSE(source_.isPlaying());

    source_.PlayOneShot(MakeClip(0.5f));
    source_.Stop();
    EXPECT_FALSE(source_.isPlaying());
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheSource) {
    source_.SetClip(MakeClip(1.0f));
    source_.Play();
    // Another clip object, though of the same length; replacing the clip is enough to stop
    // playback, without a call to Stop.
    source_.SetClip(MakeClip(1.0f));
    EXPECT_FALSE(source_.isPlaying());
}

TEST_F(AudioSourceTest, AMutedSourceKeepsTimeButIsSilencedOnTheDevice) {
    DeviceLog log;
    engine::Audio::SetDevice(std::make_unique<LoggingDevice>(log));
    source_.SetClip(MakeClip(1.0f, "tune"));
    source_.Play();
    source_.SetMute(true);
    RunSeconds(0.25f);
    EXPECT_TRUE(source_.isPlaying());
    EXPECT_EQ(source_.time(), 0.25f);
    source_.SetMute(false);
    // Gain, pitch and loop reach the new channel before Start, so the sound begins with the right
    // settings. Muting and unmuting appear only as gain 0 and gain 100; with no Stop or second
    // Start, the sound keeps its place.
    std::vector<std::string> expected = {"Open",         "Gain 100", "Pitch 100", "Loop off",
                                         "Start tune 0", "Gain 0",   "Gain 100"};
    EXPECT_EQ(log.calls, expected);
}

TEST_F(AudioSourceTest, ANewDeviceTakesOverWhatIsPlayingWherePlaybackHasGot) {
    source_.SetClip(MakeClip(2.0f, "tune"));
    source_.SetLoop(true);
    source_.Play();
    RunSeconds(0.5f);
    // Started and paused in the same moment, so the chime stays at 0 and the tune at 0.5. The pop
    // starts after the pause and runs for the next 0.25 seconds, which is why the new device gets
    // offsets 50, 0 and 25.
    source_.PlayOneShot(MakeClip(1.0f, "chime"), 0.5f);
    source_.Pause();
    source_.PlayOneShot(MakeClip(1.0f, "pop"));
    RunSeconds(0.25f);

    DeviceLog log;
    // Set before the device is installed, so the last check shows that a new device is told the
    // volume already in force.
    engine::AudioListener::SetVolume(0.25f);
    engine::Audio::SetDevice(std::make_unique<LoggingDevice>(log));
    // The frozen voices are started and paused first, so that the running one goes on.
    std::vector<std::string> expected = {"Open",    "Gain 100",           "Pitch 100",
                                         "Loop on", "Start tune 50 loop", "OneShot chime 0 x50",
                                         "Pause",   "OneShot pop 25 x100"};
    EXPECT_EQ(log.calls, expected);
    EXPECT_EQ(log.listenerGain, 0.25f);
}

TEST_F(AudioSourceTest, TheListenerVolumeIsClampedAndReachesTheDevice) {
    DeviceLog log;
    engine::Audio::SetDevice(std::make_unique<LoggingDevice>(log));
    // Values outside 0 to 1 are brought to the nearer end: 3 becomes 1 and -1 becomes 0. The
    // getter and the device must agree on the clamped value.
    for (auto [set, expected] :
         {std::pair{0.0f, 0.0f}, {1.0f, 1.0f}, {3.0f, 1.0f}, {-1.0f, 0.0f}}) {
        engine::AudioListener::SetVolume(set);
        EXPECT_EQ(engine::AudioListener::volume(), expected);
        EXPECT_EQ(log.listenerGain, expected);
    }
}
