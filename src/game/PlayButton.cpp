#include "game/PlayButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/FrameTimeLog.h"
#include "publisher/PublisherBridge.h"

void PlayButton::Start() {
    StartRoutine(LoadGame());
}

engine::Routine PlayButton::LoadGame() {
    auto& scenes = engine::Engine::Current().scenes();
    operation_ = scenes.LoadSceneAsync(gameSceneName);
    if (!operation_)
        co_return;
    operation_->allowSceneActivation = false;
    while (waiting)
        co_await engine::NextFrame{};
    operation_->allowSceneActivation = true;
    if (operation_->progress < 0.9f) {
        engine::Preferences::SetFloat(levelLoadKey, operation_->progress);
        scenes.LoadScene(loadingSceneName);
    }
    while (!operation_->isDone)
        co_await engine::NextFrame{};
}

void PlayButton::Click() {
    PublisherBridge::Send("ADShowNative", "105");
    PublisherBridge::Send("ADInterstitial", 1);
    FrameTimeLog::Pressed();
    waiting = false;
}

void PlayButton::Setting() {
    PublisherBridge::Send("ADShowNative", "101");
    PublisherBridge::Send("ADShowNative", "101", 1);
}

void PlayButton::More() {
    PublisherBridge::Send("ADShowMoreExciting");
}

void PlayButton::YinSi() {
    PublisherBridge::Send("YinSiZhengCe");
}
