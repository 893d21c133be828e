/*
 * Plays one main voice and a varying number of one-shots through OpenAL sources taken from the
 * shared context. Both kinds start in Begin, which fetches the clip's buffer from the context and
 * sets up the source. Gain and pitch are remembered here, so they reach voices already playing as
 * well as those started later. The main source stays with the channel for life; one-shot sources
 * go back to the context on Stop or once reaped.
 */
#include "platform/audio/OpenAlChannel.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

// Starts from AL_STOPPED because a failed query leaves the variable untouched.
ALint StateOf(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

} // namespace

OpenAlChannel::OpenAlChannel(std::shared_ptr<OpenAlContext> context)
    : context_(std::move(context)) {
    main_.source = context_->AcquireSource();
    context_->AddChannel(this);
}

// Unregisters first so that Sweep cannot reach a dying channel. Stop returns the one-shot sources,
// then the main source follows, all while context_ still keeps the context alive.
OpenAlChannel::~OpenAlChannel() {
    context_->RemoveChannel(this);
    Stop();
    context_->ReleaseSource(main_.source);
}

template <typename Action>
void OpenAlChannel::ForEachVoice(Action action) {
    context_->Use();
    if (main_.source)
        action(main_);
    for (Voice& shot : oneShots_)
        action(shot);
}

// The channel's gain times the voice's own scale: gain 0.5 with a one-shot scale of 0.8 gives 0.4.
void OpenAlChannel::ApplyGain(const Voice& voice) const {
    alSourcef(voice.source, AL_GAIN, gain_ * voice.volumeScale);
}

bool OpenAlChannel::Begin(Voice& voice, float offset, bool loop) {
    ALuint buffer = context_->BufferFor(voice.clip);
    if (!buffer || !voice.source)
        return false;
    // OpenAL refuses a new buffer on a playing or paused source, so the source is stopped first.
    // The offset comes after the buffer it refers to and takes effect at the play call.
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(voice.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(voice.source, AL_PITCH, pitch_);
    ApplyGain(voice);
    alSourcef(voice.source, AL_SEC_OFFSET, offset);
    alSourcePlay(voice.source);
    return true;
}

void OpenAlChannel::Start(std::shared_ptr<const engine::AudioClip> clip, float offset, bool loop) {
    context_->Use();
    main_.clip = std::move(clip);
    // A clip that cannot be played must not leave the previous one sounding, so the source is
    // silenced and emptied.
    if (!Begin(main_, offset, loop) && main_.source) {
        alSourceStop(main_.source);
        alSourcei(main_.source, AL_BUFFER, 0);
        main_.clip.reset();
    }
}

void OpenAlChannel::StartOneShot(std::shared_ptr<const engine::AudioClip> clip, float offset,
                                 float volumeScale) {
    // Frees finished sources first, so this shot can reuse one instead of asking for another.
    ReapFinishedOneShots();
    Voice shot{context_->AcquireSource(), std::move(clip), volumeScale};
    if (!shot.source)
        return;
    if (!Begin(shot, offset, false)) {
        context_->ReleaseSource(shot.source);
        return;
    }
    oneShots_.push_back(std::move(shot));
}

void OpenAlChannel::Stop() {
    context_->Use();
    if (main_.source) {
        alSourceStop(main_.source);
        alSourcei(main_.source, AL_BUFFER, 0);
    }
    main_.clip.reset();
    for (Voice& shot : oneShots_)
        context_->ReleaseSource(shot.source);
    oneShots_.clear();
}

void OpenAlChannel::Pause() {
    ForEachVoice([](Voice& voice) {
        if (StateOf(voice.source) == AL_PLAYING)
            alSourcePause(voice.source);
    });
}

void OpenAlChannel::Resume() {
    ForEachVoice([](Voice& voice) {
        if (StateOf(voice.source) == AL_PAUSED)
            alSourcePlay(voice.source);
    });
}

void OpenAlChannel::SetLoop(bool loop) {
    context_->Use();
    if (main_.source)
        alSourcei(main_.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlChannel::SetGain(float gain) {
    gain_ = gain;
    ForEachVoice([this](Voice& voice) { ApplyGain(voice); });
}

void OpenAlChannel::SetPitch(float pitch) {
    pitch_ = pitch;
    ForEachVoice([pitch](Voice& voice) { alSourcef(voice.source, AL_PITCH, pitch); });
}

// Paused shots are kept, since only AL_STOPPED counts as finished.
void OpenAlChannel::ReapFinishedOneShots() {
    context_->Use();
    std::erase_if(oneShots_, [this](Voice& shot) {
        if (StateOf(shot.source) != AL_STOPPED)
            return false;
        context_->ReleaseSource(shot.source);
        return true;
    });
}

} // namespace platform
