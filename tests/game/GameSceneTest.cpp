/*
 * Plays the world scene through several launches over one data folder and checks that the player,
 * the creatures and the display mode come back as they should. Launch starts a session, Frames
 * steps it, and Quit followed by dropping the session ends it, so what the next launch shows has
 * to come from what was saved. The menu test stays within one session and goes through the buttons
 * by their object names.
 */
#include "creatures/CreatureManager.h"
#include "creatures/RuAIController.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/EventSystem.h"
#include "game/DetectFocus.h"
#include "game/GameManager.h"
#include "game/GameManagerCalls.h"
#include "game/Loading.h"
#include "game/ScriptedInput.h"
#include "game/WorldSceneFixture.h"
#include "game/scenes/GameScenes.h"
#include "persistence/Serialization.h"
#include "player/RuFirstPersonController.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

// The world scene over one data folder, as launches of the game would.
class GameSceneTest : public WorldSceneTest {};

} // namespace

TEST_F(GameSceneTest, TheNextLaunchStartsThePlayerWhereTheLastOneQuit) {
    Launch();
    Frames(1);
    ASSERT_NE(RuFirstPersonController::Instance, nullptr) << "the game scene holds no player";
    EXPECT_EQ(PlayerAt(), glm::vec3(0.0f, 100.0f, 10.0f)) << "a new world starts high up";
    // It waits for the start area to be built, falls and lands on it.
    ASSERT_TRUE(Land()) << "still falling after 15 s";
    EXPECT_FALSE(Loading::Showing);
    const glm::vec3 landed = PlayerAt();
    EXPECT_LT(landed.y, 40.0f);
    // Quit is what saves, so it has to come before the session is dropped.
    session->Quit();
    session.reset();
    EXPECT_TRUE(std::filesystem::exists(Serialization::SaveLocation("world2") / "0,0,10.bin"));

    Launch();
    Frames(1);
    ASSERT_NE(RuFirstPersonController::Instance, nullptr);
    // Read after a single frame, before a player put back at the wrong height could fall far and
    // hide the error.
    const glm::vec3 resumed = PlayerAt();
    EXPECT_NEAR(resumed.x, landed.x, 1e-4f);
    EXPECT_NEAR(resumed.y, landed.y, 1e-4f);
    EXPECT_NEAR(resumed.z, landed.z, 1e-4f);
    session.reset();
}

// Home from inside the headset mode: the world comes back outside it, standing still.
TEST_F(GameSceneTest, BackFromTheMenuThePlayerIsWhereItLeftAndTheOverlayStaysHidden) {
    Launch();
    ASSERT_TRUE(Land());
    ASSERT_TRUE(ScriptedInput::PressObject("Settings"));
    ASSERT_TRUE(ScriptedInput::PressObject("VR"));
    Frames(8 * 60);
    ASSERT_TRUE(engine::XRSettings::enabled);
    ASSERT_TRUE(ScriptedInput::PressObject("Settings"));
    ASSERT_TRUE(ScriptedInput::PressObject("Home"));
    // Taken before the scene changes, because the player no longer exists once the menu is active.
    const glm::vec3 left = PlayerAt();
    ASSERT_TRUE(RunUntilScene(GameScenes::menuName));
    EXPECT_EQ(RuFirstPersonController::Instance, nullptr);
    Frames(2);
    ASSERT_TRUE(ScriptedInput::PressObject("Play"));
    ASSERT_TRUE(RunUntilScene(GameScenes::gameName));
    Frames(1);
    ASSERT_NE(RuFirstPersonController::Instance, nullptr);
    EXPECT_NEAR(glm::distance(PlayerAt(), left), 0.0f, 1e-4f);
    ASSERT_NE(Loading::Instance, nullptr);
    // The overlay must already be hidden one frame after the return, before the player has been
    // given time to land.
    EXPECT_FALSE(Loading::Instance->loadingPanel->activeSelf())
        << "nothing would hide the overlay on a second entry";
    EXPECT_TRUE(Land()) << "the player fell through the world on the second entry";
    EXPECT_FALSE(engine::XRSettings::enabled) << "the world came back in the headset mode";
    EXPECT_EQ(engine::Camera::main()->fieldOfView, 60.0f);
    Frames(60);
    // Looser than the check above, because the player may settle a little on landing; sixty frames
    // of walking would go well past it.
    EXPECT_NEAR(glm::distance(PlayerAt(), left), 0.0f, 0.05f) << "the player walked off";
    session.reset();
}

TEST_F(GameSceneTest, TheStarterDragonsLiveInTheWorldAndComeBackWhereTheyWereLeft) {
    const auto parts = GameManagerCalls::CompiledInParts();
    // Checked first, so that a part left out of the build is reported by name and not just as a
    // null pointer further down.
    for (const char* part : {"creatures", "chat", "meters"})
        EXPECT_NE(std::find(parts.begin(), parts.end(), part), parts.end()) << part;
    Launch();
    Frames(120);
    ASSERT_NE(Manager(), nullptr);
    CreatureManager* creatures = Manager()->creatureManager;
    ASSERT_NE(creatures, nullptr) << "the world scene holds no creature manager";
    ASSERT_EQ(creatures->ActiveAIControllers.size(), 4u) << "the three starters and the pony";
    EXPECT_NE(Manager()->ponyChat, nullptr);
    EXPECT_NE(Manager()->aiHappiness, nullptr);
    EXPECT_NE(Manager()->chatAIHappiness, nullptr);
    std::vector<glm::vec3> left;
    for (const auto& creature : creatures->ActiveAIControllers) {
        const glm::vec3 at = creature->transform().position();
        // Creatures are expected back at the whole-number part of their position, half a unit up.
        // The cast cuts toward zero, so (3.7, 12.2, -4.6) becomes (3, 12.5, -4).
        left.push_back(glm::vec3(glm::ivec3(at)) + glm::vec3(0.0f, 0.5f, 0.0f));
    }
    session->Quit();
    session.reset();

    Launch();
    // Just one frame, since the positions are compared exactly and the creatures may wander off
    // after it.
    Frames(1);
    // The earlier pointer belonged to the session that was dropped, so it has to be fetched again.
    creatures = Manager()->creatureManager;
    ASSERT_EQ(creatures->ActiveAIControllers.size(), 4u);
    // Compared index by index, so the creatures must also come back in the same order.
    for (std::size_t i = 0; i < left.size(); ++i)
        EXPECT_EQ(creatures->ActiveAIControllers[i]->transform().position(), left[i]) << i;
    session.reset();
}
