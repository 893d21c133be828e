/*
 * Keeps the output device and the list of existing sources in one shared state. A source is on the
 * list from construction to destruction, which lets a device switch reach them all: they give up
 * their channels, the device is replaced, and they start again on the new one.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioDevice.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct AudioState {
    std::unique_ptr<AudioDevice> device = std::make_unique<SilentAudioDevice>();
    std::vector<AudioSource*> sources;
};

AudioState& State() {
    // Built on the first call, so it is ready however early a source is constructed.
    static AudioState state;
    return state;
}

} // namespace

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
    AudioState& state = State();
    // Channels belong to the device that opened them, so they go before it does.
    for (AudioSource* source : state.sources)
        source->ReleaseChannel();
    state.device = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
    // Passed on before the sources restart, so no voice begins at the wrong master gain.
    state.device->SetListenerGain(AudioListener::volume());
    for (AudioSource* source : state.sources)
        source->RestoreChannel();
}

AudioDevice& Audio::device() {
    return *State().device;
}

void Audio::Update() {
    State().device->Update();
}

void Audio::Add(AudioSource* source) {
    State().sources.push_back(source);
}

void Audio::Remove(AudioSource* source) {
    auto& sources = State().sources;
    sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
}

} // namespace engine
