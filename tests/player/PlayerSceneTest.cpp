/*
 * Builds the whole game scene through GameScenes and checks that its parts are wired to one
 * another after two frames. The fixture supplies a private preferences folder and a search by
 * component type, since the scene hands back no pointers. The game manager is found first and the
 * settings, the camera and the held block are reached through it.
 */
#include "player/PlayerScene.h"

#include "engine/EngineFixture.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/GameManager.h"
#include "game/scenes/GameScenes.h"
#include "player/HighlightBlock.h"
#include "player/PlayerController.h"
#include "player/SettingsController.h"
#include "world/BlockObj.h"

#include <unistd.h>

#include <filesystem>

namespace {

class GameSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = std::filesystem::temp_directory_path() /
                ("hh-game-scene-" + std::to_string(::getpid()));
        // Process ids can be reused, so a folder left by an earlier run is removed before the root
        // points there.
        std::filesystem::remove_all(root_);
        engine::Paths::SetRoot(root_);
        engine::Preferences::Reset();
        engine::ui::EventSystem::Reset();
    }
    void TearDown() override {
        engine::ui::EventSystem::Reset();
        engine::Preferences::Reset();
        engine::Paths::ResetToDefaults();
        std::filesystem::remove_all(root_);
    }
    // Searches the active scene root by root, children included, and returns the first match, or
    // null when no root has one.
    template <typename T>
    T* Find() {
        for (const auto& root : engine_.scenes().activeScene().roots())
            if (T* found = root->GetComponentInChildren<T>())
                return found;
        return nullptr;
    }

private:
    std::filesystem::path root_;
};

TEST_F(GameSceneTest, TheWorldSceneHasTheSettingsTheHighlightAndTheHeldBlock) {
    GameScenes::BuildGame(engine_.scenes().activeScene());
    RunFrames(2);
    GameManager* manager = Find<GameManager>();
    // The pointers followed further down are asserted, so a missing part ends the test here and
    // not in a null access.
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->playerController, nullptr);
    ASSERT_NE(manager->settingsController, nullptr);
    EXPECT_TRUE(manager->settingsController->hasStarted);
    EXPECT_NE(manager->settingsController->gameCamera, nullptr);
    HighlightBlock* highlight = Find<HighlightBlock>();
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(highlight->mainCamera, manager->playerController->mainCamera);
    const BlockObj* held = manager->playerController->currentBlockObj;
    ASSERT_NE(held, nullptr);
    // Zero means the block held at the start needs no videos to unlock it.
    EXPECT_EQ(held->videosToUnlock, 0);
    EXPECT_NE(manager->playerController->blockObj, nullptr);
}

} // namespace
