/*
 * Runs the load as one coroutine: a waiting restore first, then the scene load, with the presets
 * prepared while it is under way.
 */
#include "game/MainGameLoader.h"

#include "engine/core/Engine.h"
#include "game/PlayButton.h"
#include "game/RestoreFlow.h"
#include "persistence/SavePresets.h"
#include "persistence/Serialization.h"

#include <string>

void MainGameLoader::Start() {
    StartRoutine(LoadGame());
}

engine::Routine MainGameLoader::PreparePresets() {
    while (SavePresets::RegisterNextMissing())
        co_await engine::NextFrame{};
    // Starts only once no preset is missing, so the paths cover them all.
    for (const std::string& path : SavePresets::Paths()) {
        Serialization::ReadPresetAhead(path);
        co_await engine::NextFrame{};
    }
}

engine::Routine MainGameLoader::LoadGame() {
    // With the world scene gone nothing can save over the files being restored.
    if (auto restore = RestoreFlow::Take())
        co_await RestoreFlow::Perform(std::move(*restore));
    operation_ = engine::Engine::Current().scenes().LoadSceneAsync(PlayButton::gameSceneName);
    // Without an operation there is nothing to wait for, and the presets are left alone.
    if (!operation_)
        co_return;
    co_await PreparePresets();
    // Falls straight through if the load finished during the presets.
    while (!operation_->isDone)
        co_await engine::NextFrame{};
}
