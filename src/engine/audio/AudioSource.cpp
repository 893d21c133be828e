/*
 * Runs a clock for each voice and mirrors changes onto a channel of the current device. A running
 * voice stores a position and the moment it was taken; its present place follows from these and
 * the pitch. Methods that change pitch or loop, or that start, pause or resume voices, first
 * settle the clocks, then change the voices or settings, then tell the channel, which is opened
 * when first needed. Questions such as isPlaying and time are answered from the voices alone.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

double Now() {
    return Time::unscaledTime();
}

} // namespace

AudioSource::AudioSource() {
    Audio::Add(this);
}

AudioSource::~AudioSource() {
    Audio::Remove(this);
}

// At pitch 2, a voice at 1.0 s when since was 10.0 is at 1.0 + 0.5 * 2 = 2.0 s when now is 10.5.
// The result is not wrapped, so a looping voice can be past its clip's length.
double AudioSource::PositionOf(const Voice& voice, double now) const {
    if (voice.state != VoiceState::Running)
        return voice.position;
    return voice.position + (now - voice.since) * pitch_;
}

bool AudioSource::HasEnded(const Voice& voice, bool loops, double now) const {
    if (voice.state == VoiceState::Stopped || !voice.clip)
        return true;
    double length = voice.clip->length();
    // A clip of no length has ended even when it loops, which also keeps a zero divisor out of the
    // fmod calls in Settle and time().
    if (length <= 0.0)
        return true;
    return !loops && PositionOf(voice, now) >= length;
}

bool AudioSource::IsSounding(const Voice& voice, bool loops, double now) const {
    return voice.state == VoiceState::Running && !HasEnded(voice, loops, now);
}

void AudioSource::Settle(Voice& voice, bool loops, double now) {
    if (HasEnded(voice, loops, now)) {
        voice.state = VoiceState::Stopped;
        voice.position = 0.0;
        return;
    }
    voice.position = PositionOf(voice, now);
    voice.since = now;
    // 2.5 s into a looping 1 s clip becomes 0.5 s. Without the wrap, switching the loop off later
    // would make the voice count as ended at once.
    if (loops)
        voice.position = std::fmod(voice.position, static_cast<double>(voice.clip->length()));
}

void AudioSource::SettleAll() {
    double now = Now();
    Settle(main_, loop_, now);
    for (Voice& shot : oneShots_)
        Settle(shot, false, now);
    // Settling is what removes finished one-shots; until then they stay in the list, marked as
    // running.
    std::erase_if(oneShots_, [](const Voice& shot) { return shot.state == VoiceState::Stopped; });
}

AudioChannel& AudioSource::Channel() {
    if (!channel_) {
        channel_ = Audio::device().OpenChannel();
        // A new channel knows none of the source's settings, so one opened after a device switch
        // needs them again.
        channel_->SetGain(Gain());
        channel_->SetPitch(pitch_);
        channel_->SetLoop(loop_);
    }
    return *channel_;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_)
        return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    // Settles under the old loop flag: a clip that has already run out is stopped here, and
    // turning the loop on does not revive it.
    SettleAll();
    loop_ = loop;
    Channel().SetLoop(loop);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    Channel().SetGain(Gain());
}

void AudioSource::SetPitch(float pitch) {
    SettleAll();
    // The lower bound is above 0, so a running clock moves forward and a clip that does not loop
    // comes to an end: at 0.01, a 1 s clip lasts 100 s.
    pitch_ = std::clamp(pitch, minimumPitch, maximumPitch);
    Channel().SetPitch(pitch_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    Channel().SetGain(Gain());
}

void AudioSource::Play() {
    SettleAll();
    if (main_.state == VoiceState::Paused) {
        UnPause();
        return;
    }
    if (!clip_)
        return;
    main_ = Voice{clip_, 0.0, Now(), 1.0f, VoiceState::Running};
    Channel().Start(clip_, 0.0f, loop_);
}

void AudioSource::Stop() {
    main_ = Voice{};
    oneShots_.clear();
    // With no channel open nothing can be sounding, so none is opened just to be stopped.
    if (channel_)
        channel_->Stop();
}

void AudioSource::Pause() {
    // Settling first stores the position each voice freezes at and drops those already finished,
    // so they are not taken for paused ones.
    SettleAll();
    bool froze = false;
    auto freeze = [&froze](Voice& voice) {
        if (voice.state == VoiceState::Running) {
            voice.state = VoiceState::Paused;
            froze = true;
        }
    };
    freeze(main_);
    std::for_each(oneShots_.begin(), oneShots_.end(), freeze);
    if (froze)
        Channel().Pause();
}

void AudioSource::UnPause() {
    SettleAll();
    double now = Now();
    bool thawed = false;
    auto thaw = [&thawed, now](Voice& voice) {
        if (voice.state == VoiceState::Paused) {
            voice.state = VoiceState::Running;
            // Time spent paused does not count: a voice frozen at 2.0 s and resumed 5 s later goes
            // on from 2.0 s.
            voice.since = now;
            thawed = true;
        }
    };
    thaw(main_);
    std::for_each(oneShots_.begin(), oneShots_.end(), thaw);
    if (thawed)
        Channel().Resume();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip)
        return;
    SettleAll();
    volumeScale = std::max(volumeScale, 0.0f);
    oneShots_.push_back(Voice{clip, 0.0, Now(), volumeScale, VoiceState::Running});
    Channel().StartOneShot(std::move(clip), 0.0f, volumeScale);
}

// Ended voices may still be marked as running, since nothing settles them here, so each is checked
// against the clock.
bool AudioSource::isPlaying() const {
    double now = Now();
    if (IsSounding(main_, loop_, now))
        return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [this, now](const Voice& shot) { return IsSounding(shot, false, now); });
}

bool AudioSource::isPaused() const {
    auto paused = [](const Voice& voice) {
        return voice.state == VoiceState::Paused;
    };
    return paused(main_) || std::any_of(oneShots_.begin(), oneShots_.end(), paused);
}

float AudioSource::time() const {
    double now = Now();
    if (HasEnded(main_, loop_, now))
        return 0.0f;
    double position = PositionOf(main_, now);
    if (loop_)
        position = std::fmod(position, static_cast<double>(main_.clip->length()));
    return static_cast<float>(position);
}

void AudioSource::Start() {
    if (playOnAwake)
        Play();
}

void AudioSource::OnEnable() {
    // The first enabling comes before the scene has set the clip; Start covers that one.
    if (started() && playOnAwake)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
    channel_.reset();
}

void AudioSource::ReleaseChannel() {
    // Stores the present positions, from which RestoreChannel restarts the voices on the next
    // device.
    SettleAll();
    channel_.reset();
}

void AudioSource::RestoreChannel() {
    bool paused = isPaused();
    // A source with nothing to play opens no channel on the new device until it needs one.
    if (main_.state == VoiceState::Stopped && oneShots_.empty())
        return;
    AudioChannel& channel = Channel();
    // Frozen voices are started and paused before the running ones, which Pause must not catch.
    auto restart = [&](const Voice& voice, bool isMain) {
        // Read without PositionOf, which is right only because ReleaseChannel has just settled the
        // voice.
        float offset = static_cast<float>(voice.position);
        if (isMain)
            channel.Start(voice.clip, offset, loop_);
        else
            channel.StartOneShot(voice.clip, offset, voice.volumeScale);
    };
    // With a paused main voice and one running one-shot, the channel gets Start, Pause, then
    // StartOneShot.
    for (VoiceState wanted : {VoiceState::Paused, VoiceState::Running}) {
        if (main_.state == wanted)
            restart(main_, true);
        for (const Voice& shot : oneShots_)
            if (shot.state == wanted)
                restart(shot, false);
        if (wanted == VoiceState::Paused && paused)
            channel.Pause();
    }
}

} // namespace engine
