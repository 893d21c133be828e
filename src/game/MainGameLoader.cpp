#include "game/MainGameLoader.h"

#include "engine/core/Engine.h"
#include "game/PlayButton.h"
#include "game/RestoreFlow.h"

void MainGameLoader::Start() {
    StartRoutine(LoadGame());
}

engine::Routine MainGameLoader::LoadGame() {
    // With the world scene gone nothing can save over the files being restored.
    if (auto restore = RestoreFlow::Take())
        co_await RestoreFlow::Perform(std::move(*restore));
    operation_ = engine::Engine::Current().scenes().LoadSceneAsync(PlayButton::gameSceneName);
    if (!operation_)
        co_return;
    while (!operation_->isDone)
        co_await engine::NextFrame{};
}
