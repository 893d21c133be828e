#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/DetectFocus.h"
#include "game/GameManager.h"
#include "game/Loading.h"
#include "game/scenes/GameScenes.h"
#include "persistence/Serialization.h"
#include "player/RuFirstPersonController.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

// The world scene as the game builds it, run headless in one engine per session over a data
// folder of the test's own, as launches of the game would.
class WorldSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("hh-world-scene-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        engine::Paths::SetRoot(folder);
        engine::Preferences::Reset();
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
        DetectFocus::focused = true;
    }
    void TearDown() override {
        session.reset();
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
        engine::Preferences::Reset();
        engine::Paths::ResetToDefaults();
        std::filesystem::remove_all(folder);
    }

    // Opens the world scene in a fresh engine; the preferences are read again from disc. Unless
    // a test wants the tutorial, both its sequences count as done.
    engine::Engine& Launch() {
        engine::Preferences::Reset();
        if (skipTutorial || controlsTutorialDone)
            Serialization::SetControlsTutorialComplete(true);
        if (skipTutorial)
            Serialization::SetDragonTutorialComplete(true);
        Loading::Showing = true;
        session.emplace();
        GameScenes::Register(session->scenes());
        session->scenes().LoadScene(GameScenes::gameIndex);
        session->scenes().ApplyPendingLoad();
        return *session;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            session->Frame(1.0f / 60.0f);
    }
    // Runs frames until the player stands on the ground (at most 15 s of game time).
    bool Land() {
        for (int frame = 0; frame < 900; ++frame) {
            if (RuFirstPersonController::Instance && RuFirstPersonController::Instance->grounded())
                return true;
            Frames(1);
        }
        return false;
    }
    bool RunUntilScene(const std::string& name) {
        for (int frame = 0; frame < 600; ++frame) {
            if (session->scenes().activeScene().name() == name)
                return true;
            Frames(1);
        }
        return false;
    }
    // The first component of that kind in the active scene.
    template <typename Component>
    Component* Find() {
        for (const auto& root : session->scenes().activeScene().roots())
            if (auto* found = root->GetComponentInChildren<Component>())
                return found;
        return nullptr;
    }
    GameManager* Manager() { return Find<GameManager>(); }
    static glm::vec3 PlayerAt() {
        return RuFirstPersonController::Instance->transform().position();
    }

    std::filesystem::path folder;
    std::optional<engine::Engine> session;
    bool skipTutorial = true;
    bool controlsTutorialDone = false; // only the controls sequence counts as done
};
