#pragma once

#include "engine/audio/AudioDevice.h"

#include <memory>
#include <span>
#include <string>

namespace platform {

class OpenAlContext;

// Sound output through OpenAL Soft. Every source is heard alike (no placement in space); clips
// are uploaded once and shared by every source that plays them.
class OpenAlDevice final : public engine::AudioDevice {
public:
    // The system's default output, or null when there is none (no sound card, no server).
    static std::unique_ptr<OpenAlDevice> OpenDefault();
    // A device that plays to no hardware: it mixes only when Render asks for the next stretch
    // of sound, as stereo at the given rate. Null if the library lacks loopback support.
    static std::unique_ptr<OpenAlDevice> OpenLoopback(int frequency);

    explicit OpenAlDevice(std::shared_ptr<OpenAlContext> context);
    ~OpenAlDevice() override;

    std::unique_ptr<engine::AudioChannel> OpenChannel() override;
    void SetListenerGain(float gain) override;
    void Update() override;
    std::string_view name() const override;

    // Loopback devices only: mixes the next frames into out, interleaved left and right
    // (out.size() / 2 frames).
    void Render(std::span<float> out);
    bool isLoopback() const;
    int frequency() const;

private:
    std::shared_ptr<OpenAlContext> context_;
};

} // namespace platform
