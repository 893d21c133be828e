#include "platform/audio/AudioSession.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/audio/OpenAlDevice.h"

namespace platform {

AudioSession::AudioSession(engine::Engine& engine) {
    std::unique_ptr<OpenAlDevice> device = OpenAlDevice::OpenDefault();
    audible_ = device != nullptr;
    if (audible_)
        engine::log::Info("audio", "sound plays through '{}'", device->name());
    else
        engine::log::Warning("audio", "no sound device could be opened; the game runs silently");
    engine::Audio::SetDevice(std::move(device));
    // Goes through the service, not the device, so the hook stays safe after the session ends.
    engine.AddHook(engine::Engine::Hook::Render, [] { engine::Audio::Update(); });
}

AudioSession::~AudioSession() {
    engine::Audio::SetDevice(nullptr);
}

} // namespace platform
