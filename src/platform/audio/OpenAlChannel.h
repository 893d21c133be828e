#pragma once

#include "engine/audio/AudioDevice.h"
#include "platform/audio/OpenAlContext.h"

#include <memory>
#include <vector>

namespace platform {

// One engine audio source on OpenAL: a source of its own for the main voice and borrowed
// sources for one-shots, handed back once they have played.
class OpenAlChannel final : public engine::AudioChannel {
public:
    explicit OpenAlChannel(std::shared_ptr<OpenAlContext> context);
    ~OpenAlChannel() override;
    OpenAlChannel(const OpenAlChannel&) = delete;
    OpenAlChannel& operator=(const OpenAlChannel&) = delete;

    void Start(std::shared_ptr<const engine::AudioClip> clip, float offset, bool loop) override;
    void StartOneShot(std::shared_ptr<const engine::AudioClip> clip, float offset,
                      float volumeScale) override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void SetLoop(bool loop) override;
    void SetGain(float gain) override;
    void SetPitch(float pitch) override;

    void ReapFinishedOneShots();

private:
    struct Voice {
        ALuint source = 0;
        // Held while the source may still read the clip's buffer.
        std::shared_ptr<const engine::AudioClip> clip;
        float volumeScale = 1.0f;
    };

    bool Begin(Voice& voice, float offset, bool loop);
    void ApplyGain(const Voice& voice) const;
    template <typename Action>
    void ForEachVoice(Action action);

    std::shared_ptr<OpenAlContext> context_;
    Voice main_;
    std::vector<Voice> oneShots_;
    float gain_ = 1.0f;
    float pitch_ = 1.0f;
};

} // namespace platform
