/*
 * Owns the OpenAL device and context and manages the two resources channels draw on: buffers,
 * cached per clip, and sources, recycled through a spare list. The cache holds clips weakly, so it
 * never keeps one alive; Sweep frees the buffer after the last holder lets go. Channels register
 * themselves as plain pointers so that Sweep can collect their finished one-shots. OpenAL calls
 * act on the current context, hence the Use call ahead of them.
 */
#include "platform/audio/OpenAlContext.h"

#include "engine/core/Log.h"
#include "platform/audio/OpenAlChannel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {

std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float sample) {
        // Clamping comes first because louder samples would not fit 16 bits: 1.2 would give 39320,
        // but is held to 32767. A sample of -1 gives -32767.
        float clamped = std::clamp(sample, -1.0f, 1.0f);
        return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
    });
    return pcm;
}

} // namespace

OpenAlContext::OpenAlContext(ALCdevice* device, ALCcontext* context, bool loopback, int frequency)
    : device_(device), context_(context), loopback_(loopback), frequency_(frequency) {
    Use();
    const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    name_ = loopback_ ? "OpenAL loopback" : (name ? name : "OpenAL");
    alDistanceModel(AL_NONE);
}

// Each channel returns its sources before dropping its share of the context, so by now they are
// all in the spare list. Sources go before buffers, as OpenAL will not delete a buffer still
// attached to one; the context is released before it is destroyed, and the device closes last.
OpenAlContext::~OpenAlContext() {
    Use();
    for (ALuint source : spareSources_)
        alDeleteSources(1, &source);
    for (auto& [clip, upload] : uploads_)
        alDeleteBuffers(1, &upload.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void OpenAlContext::Use() {
    if (alcGetCurrentContext() != context_)
        alcMakeContextCurrent(context_);
}

ALuint OpenAlContext::BufferFor(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (!clip || clip->samples().empty())
        return 0;
    Use();
    // The key is a bare address, which a later clip may reuse, so the weak pointer decides whether
    // the entry really belongs to this clip.
    auto found = uploads_.find(clip.get());
    if (found != uploads_.end()) {
        if (found->second.clip.lock() == clip)
            return found->second.buffer;
        // A new clip at the address of one that is gone.
        alDeleteBuffers(1, &found->second.buffer);
        uploads_.erase(found);
    }
    std::vector<std::int16_t> pcm = ToPcm16(clip->samples());
    // Clears any older error, so that the check below reports only this upload.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency());
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
        engine::log::Error("audio", "the clip '{}' could not be loaded (OpenAL error {:#x})",
                           clip->name(), error);
        if (buffer)
            alDeleteBuffers(1, &buffer);
        return 0;
    }
    uploads_[clip.get()] = Upload{clip, buffer};
    return buffer;
}

ALuint OpenAlContext::AcquireSource() {
    Use();
    if (!spareSources_.empty()) {
        // A spare source keeps the position settings made when it was created; Begin sets its
        // buffer, looping, pitch and gain anew.
        ALuint source = spareSources_.back();
        spareSources_.pop_back();
        return source;
    }
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        if (!reportedSourceShortage_)
            engine::log::Warning("audio", "out of OpenAL sources; some sounds are not heard");
        // Warns once in the context's life, however many requests fail.
        reportedSourceShortage_ = true;
        return 0;
    }
    // Every sound is heard at the listener, whatever the scene positions.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    return source;
}

// Takes 0 without effect, so callers may pass on a failed acquire. Detaching the buffer lets Sweep
// delete it later.
void OpenAlContext::ReleaseSource(ALuint source) {
    if (!source)
        return;
    Use();
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    spareSources_.push_back(source);
}

void OpenAlContext::AddChannel(OpenAlChannel* channel) {
    channels_.push_back(channel);
}

void OpenAlContext::RemoveChannel(OpenAlChannel* channel) {
    std::erase(channels_, channel);
}

void OpenAlContext::Sweep() {
    // Reaping comes first: it detaches buffers and drops the shots' hold on their clips, so a clip
    // held by nothing else is freed in this same sweep.
    for (OpenAlChannel* channel : channels_)
        channel->ReapFinishedOneShots();
    Use();
    std::erase_if(uploads_, [](auto& entry) {
        if (!entry.second.clip.expired())
            return false;
        alDeleteBuffers(1, &entry.second.buffer);
        return true;
    });
}

} // namespace platform
