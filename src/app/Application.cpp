#include "Application.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/audio/SoundLibrary.h"
#include "platform/audio/AudioSession.h"

#include <atomic>
#include <csignal>
#include <optional>

namespace app {
namespace {

std::atomic<bool> interrupted = false;

void OnSignal(int) {
    interrupted = true;
}

} // namespace

int Application::Run() {
    PrepareFolders();
    if (options_.seed)
        engine::Random::InitState(*options_.seed);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine::Engine engine;
    SoundLibrary::RegisterSounds();
    // Headless runs stay silent; sources keep time on the silent device all the same.
    std::optional<platform::AudioSession> sound;
    if (!options_.headless)
        sound.emplace(engine);
    RegisterScenes(engine);
    int status = options_.headless ? RunHeadless(engine) : RunWindowed(engine);
    Shutdown(engine);
    return status;
}

void Application::PrepareFolders() {
    if (options_.dataDir)
        engine::Paths::SetRoot(*options_.dataDir);
    auto data = engine::Paths::DataFolder();
    engine::log::OpenFile(data / "hatchling.log");
    engine::log::Info("app", "Hatchling Hills {} starting; data folder {}", HH_VERSION,
                      data.string());
}

void Application::RegisterScenes(engine::Engine& engine) {
    // The game's scenes are registered here as they are built; the first one starts.
    engine.scenes().Register("Startup", 0, nullptr, 0.0f);
    engine.scenes().LoadScene(0);
    engine.scenes().ApplyPendingLoad();
}

bool Application::FrameBudgetSpent(long long frame) const {
    return options_.frames && frame >= *options_.frames;
}

int Application::RunHeadless(engine::Engine& engine) {
    for (long long frame = 0; !FrameBudgetSpent(frame) && !engine.quitRequested(); ++frame) {
        if (interrupted)
            break;
        engine.Frame(options_.headlessFrameSeconds);
    }
    return 0;
}

int Application::RunWindowed(engine::Engine& engine) {
    engine::log::Warning("app", "this build has no window yet; running headless");
    return RunHeadless(engine);
}

void Application::Shutdown(engine::Engine& engine) {
    engine.Quit();
    if (!engine::Preferences::Save())
        engine::log::Error("app", "the preferences could not be saved");
    engine::log::Info("app", "quit after {} frames", engine::Time::frameCount());
}

} // namespace app
