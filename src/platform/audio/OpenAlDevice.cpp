/*
 * Opens an OpenAL device, either the system's output or a loopback one, and wraps it with its
 * context in a shared OpenAlContext. From then on the device object mostly forwards to that
 * context. Channels receive a share of it too, so they may outlive the device object. Update must
 * be called regularly, as it is what returns finished one-shot sources and frees unused buffers.
 */
#include "platform/audio/OpenAlDevice.h"

#include "platform/audio/OpenAlChannel.h"
#include "platform/audio/OpenAlContext.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <cassert>
#include <utility>

namespace platform {

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenDefault() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
        return nullptr;
    // Until the OpenAlContext exists nobody else owns the device, so a failure here has to close
    // it by hand.
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    ALCint frequency = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    return std::make_unique<OpenAlDevice>(
        std::make_shared<OpenAlContext>(device, context, false, frequency));
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenLoopback(int frequency) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return nullptr;
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device)
        return nullptr;
    // Asks before creating the context, because Render relies on exactly this format: two float
    // samples per frame.
    if (!alcIsRenderFormatSupportedSOFT(device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        return nullptr;
    }
    // Pairs of attribute and value, ended by a single 0.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 frequency,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlDevice>(
        std::make_shared<OpenAlContext>(device, context, true, frequency));
}

OpenAlDevice::OpenAlDevice(std::shared_ptr<OpenAlContext> context) : context_(std::move(context)) {}

OpenAlDevice::~OpenAlDevice() = default;

std::unique_ptr<engine::AudioChannel> OpenAlDevice::OpenChannel() {
    return std::make_unique<OpenAlChannel>(context_);
}

void OpenAlDevice::SetListenerGain(float gain) {
    // The listener belongs to the current context, so this one is selected first. Its gain scales
    // the output of all channels on top of their own gains.
    context_->Use();
    alListenerf(AL_GAIN, gain);
}

void OpenAlDevice::Update() {
    context_->Sweep();
}

std::string_view OpenAlDevice::name() const {
    return context_->name();
}

void OpenAlDevice::Render(std::span<float> out) {
    assert(context_->loopback() && "only a loopback device renders on request");
    assert(out.size() % 2 == 0 && "stereo frames come in pairs");
    context_->Use();
    // The library counts frames, not floats: a span of 960 floats asks for 480 frames.
    alcRenderSamplesSOFT(context_->device(), out.data(), static_cast<ALCsizei>(out.size() / 2));
}

bool OpenAlDevice::isLoopback() const {
    return context_->loopback();
}

int OpenAlDevice::frequency() const {
    return context_->frequency();
}

} // namespace platform
