/*
 * Runs the menu: it loads the world scene behind the menu and decides when the player may enter.
 * Start launches the LoadGame routine, which idles until `waiting` turns false, and LetIn is the
 * one place here that clears it. Click reaches LetIn directly, or through the parental gate once
 * the daily limit is reached.
 */
#include "game/PlayButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/WallClock.h"
#include "engine/ui/Text.h"
#include "game/FrameTimeLog.h"
#include "game/MainGameLoader.h"
#include "game/parent/ParentSettings.h"
#include "game/parent/ParentalGate.h"
#include "publisher/PublisherBridge.h"

void PlayButton::Start() {
    StartRoutine(LoadGame());
    // A player who stays a while in the menu enters without the Loading scene, whose frames
    // would make the presets otherwise.
    StartRoutine(MainGameLoader::PreparePresets());
}

engine::Routine PlayButton::LoadGame() {
    auto& scenes = engine::Engine::Current().scenes();
    operation_ = scenes.LoadSceneAsync(gameSceneName);
    if (!operation_)
        co_return;
    // Holds the finished scene back, so the menu stays until LetIn clears `waiting`.
    operation_->allowSceneActivation = false;
    while (waiting)
        co_await engine::NextFrame{};
    operation_->allowSceneActivation = true;
    // A press at progress 0.4 stores 0.4 under levelLoadKey and goes to the loading scene; from
    // 0.9 on the world scene simply activates.
    if (operation_->progress < 0.9f) {
        engine::Preferences::SetFloat(levelLoadKey, operation_->progress);
        scenes.LoadScene(loadingSceneName);
    }
    while (!operation_->isDone)
        co_await engine::NextFrame{};
}

void PlayButton::Update() {
    // Checked every frame, as the limit can be reached while the menu is open.
    if (restNote)
        restNote->gameObject().SetActive(ParentSettings::LimitReached(engine::WallClock::Now()));
}

bool PlayButton::ThroughGate(const char* what, std::function<void()> action) {
    // Without a gate or its panel the action is dropped and never run, so a gated page stays shut.
    if (!gate || !gate->panel) {
        engine::log::Warning("menu", "{} needs the parental gate, and there is none", what);
        return false;
    }
    gate->Ask(what, std::move(action));
    return true;
}

void PlayButton::Click() {
    const auto now = engine::WallClock::Now();
    if (!ParentSettings::LimitReached(now)) {
        LetIn();
        return;
    }
    engine::log::Info("menu", "开始游戏: today's play time is used up; the parental gate asks");
    ThroughGate("今天的游戏时间到了，大人可以让孩子再玩一会儿", [this] {
        ParentSettings::WaiveLimitToday(engine::WallClock::Now());
        LetIn();
    });
}

void PlayButton::LetIn() {
    PublisherBridge::Send("ADShowNative", "105");
    PublisherBridge::Send("ADInterstitial", 1);
    FrameTimeLog::Pressed();
    // Releases the loop in LoadGame, which sees the change when it next resumes.
    waiting = false;
}

void PlayButton::Setting() {
    PublisherBridge::Send("ADShowNative", "101");
    PublisherBridge::Send("ADShowNative", "101", 1);
}

void PlayButton::More() {
    ThroughGate("更多 More", [] { PublisherBridge::Send("ADShowMoreExciting"); });
}

void PlayButton::YinSi() {
    ThroughGate("隐私政策 Privacy policy", [] { PublisherBridge::Send("YinSiZhengCe"); });
}
