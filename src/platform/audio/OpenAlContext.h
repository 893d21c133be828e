#pragma once

// Private to the OpenAL backend: the only header besides the .cpp files that sees OpenAL.

#include "engine/audio/AudioClip.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class OpenAlChannel;

// One opened device with its context, the uploaded clips and the spare sources for one-shots.
// Channels share it, so it lives until the last of them is gone.
class OpenAlContext {
public:
    OpenAlContext(ALCdevice* device, ALCcontext* context, bool loopback, int frequency);
    ~OpenAlContext();
    OpenAlContext(const OpenAlContext&) = delete;
    OpenAlContext& operator=(const OpenAlContext&) = delete;

    // Makes this context the current one; a test may hold two devices at once.
    void Use();
    // The buffer holding the clip's samples, uploaded at first use; 0 if it could not be made.
    ALuint BufferFor(const std::shared_ptr<const engine::AudioClip>& clip);
    // A 2-D source set up for playing; 0 when the library has no more.
    ALuint AcquireSource();
    void ReleaseSource(ALuint source);

    void AddChannel(OpenAlChannel* channel);
    void RemoveChannel(OpenAlChannel* channel);
    // Returns finished one-shot sources and frees the buffers of clips nobody holds any more.
    void Sweep();

    ALCdevice* device() const { return device_; }
    bool loopback() const { return loopback_; }
    int frequency() const { return frequency_; }
    const std::string& name() const { return name_; }

private:
    struct Upload {
        std::weak_ptr<const engine::AudioClip> clip;
        ALuint buffer = 0;
    };

    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    int frequency_;
    std::string name_;
    std::unordered_map<const engine::AudioClip*, Upload> uploads_;
    std::vector<ALuint> spareSources_;
    std::vector<OpenAlChannel*> channels_;
    bool reportedSourceShortage_ = false;
};

} // namespace platform
