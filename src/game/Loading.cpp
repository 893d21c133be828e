/*
 * Cycles the overlay's texts while Showing is set and takes the panel away in two steps: Hide
 * clears the flag, which stops the cycling, and a routine deactivates the panel later. Hide works
 * through Instance, so it does nothing before Start has run.
 */
#include "game/Loading.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

void Loading::Start() {
    if (!loadingSubTextStrings.empty())
        LoadingSubText = loadingSubTextStrings[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(loadingSubTextStrings.size())))];
    Instance = this;
    if (!Showing && loadingPanel)
        loadingPanel->SetActive(false);
}

void Loading::Update() {
    if (!Showing)
        return;
    timeSinceLoadingTextUpdate += engine::Time::deltaTime();
    if (timeSinceLoadingTextUpdate >= timeBetweenLoadingTextUpdate) {
        timeSinceLoadingTextUpdate = 0.0f;
        AdvanceText();
    }
}

void Loading::AdvanceText() {
    // Runs 1, 2, 3, 0, so at 0.6 seconds a step the sub-text changes about every 2.4 seconds.
    loadingCycleCount = (loadingCycleCount + 1) % 4;
    LoadingText = "建造世界中" + std::string(static_cast<std::size_t>(loadingCycleCount), '.');
    if (loadingCycleCount != 0 || loadingSubTextStrings.empty())
        return;
    auto index = static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(loadingSubTextStrings.size())));
    LoadingSubText = loadingSubTextStrings[index];
    loadingSubTextStrings.erase(loadingSubTextStrings.begin() + static_cast<std::ptrdiff_t>(index));
}

void Loading::Hide() {
    // Returning here leaves Showing set, so the overlay still counts as up.
    if (!Instance || !Instance->isActiveAndEnabled())
        return;
    Showing = false;
    Instance->StartRoutine(Instance->HidePanelLater());
}

engine::Routine Loading::HidePanelLater() {
    co_await engine::WaitForSeconds{1.0f};
    if (loadingPanel)
        loadingPanel->SetActive(false);
}

void Loading::OnDestroy() {
    // Another overlay may have registered since; its entry must stay.
    if (Instance == this)
        Instance = nullptr;
}
