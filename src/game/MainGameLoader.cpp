#include "game/MainGameLoader.h"

#include "engine/core/Engine.h"
#include "game/PlayButton.h"

void MainGameLoader::Start() {
    StartRoutine(LoadGame());
}

engine::Routine MainGameLoader::LoadGame() {
    operation_ = engine::Engine::Current().scenes().LoadSceneAsync(PlayButton::gameSceneName);
    if (!operation_)
        co_return;
    while (!operation_->isDone)
        co_await engine::NextFrame{};
}
