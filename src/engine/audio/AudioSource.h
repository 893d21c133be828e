#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

// Plays clips from a scene object: one main voice (the clip field, which may loop) and any
// number of overlapping one-shots. Sound is not placed in space: every source is heard alike.
//
// The source keeps its own playback clock on the engine's unscaled time, so isPlaying and time
// do not depend on what the output device does: a clip that is not looping stops playing once
// its length has passed at its pitch, on real hardware and on the silent device alike.
class AudioSource final : public Component {
public:
    static constexpr float minimumPitch = 0.01f;
    static constexpr float maximumPitch = 8.0f;

    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops the source first.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    float volume() const { return volume_; }
    // Clamped to [0, 1].
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    // Speed and tone factor, clamped to [minimumPitch, maximumPitch]; changes apply at once to
    // every voice, including one-shots already sounding.
    void SetPitch(float pitch);
    bool mute() const { return mute_; }
    // A muted source goes on playing (its clock runs) but is not heard.
    void SetMute(bool mute);
    // Play the clip when the source starts and whenever it is enabled again.
    bool playOnAwake = false;

    // Plays the clip from its start, cutting off what the main voice played. On a paused source
    // it resumes the paused voices instead. Without a clip it does nothing.
    void Play();
    // Stops the main voice and every one-shot.
    void Stop();
    // Freezes every voice now sounding; one-shots started later play normally.
    void Pause();
    void UnPause();
    // Plays a clip once on top of whatever this source plays, at volumeScale times its volume.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    // True while any voice is sounding (a paused voice is not).
    bool isPlaying() const;
    // True when Pause froze a voice that has not been resumed or stopped.
    bool isPaused() const;
    // Seconds into the clip of the main voice; 0 when it is stopped or has ended.
    float time() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Audio;

    enum class VoiceState { Stopped, Running, Paused };
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        // Seconds into the clip at `since` (engine unscaled time) while running, or where it
        // was frozen.
        double position = 0.0;
        double since = 0.0;
        float volumeScale = 1.0f;
        VoiceState state = VoiceState::Stopped;
    };

    double PositionOf(const Voice& voice, double now) const;
    bool HasEnded(const Voice& voice, bool loops, double now) const;
    bool IsSounding(const Voice& voice, bool loops, double now) const;
    void Settle(Voice& voice, bool loops, double now);
    // Brings every clock up to now, so that a change of pitch or loop applies from this moment.
    void SettleAll();
    AudioChannel& Channel();
    float Gain() const { return mute_ ? 0.0f : volume_; }
    void ReleaseChannel();
    void RestoreChannel();

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool mute_ = false;
    Voice main_;
    std::vector<Voice> oneShots_;
    std::unique_ptr<AudioChannel> channel_;
};

} // namespace engine
