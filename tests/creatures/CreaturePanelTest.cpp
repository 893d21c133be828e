/*
 * Plays through the creature panel as a player meets it: facing a dragon, offering love in a
 * message box, then mounting. The game manager updates the player, the target and the creatures,
 * so tests run frames after changing the dragon before they read the panel's buttons.
 */
#include "creatures/CreatureFixture.h"
#include "creatures/CreaturePanel.h"
#include "creatures/PonyMenu.h"
#include "engine/input/TouchButton.h"
#include "game/GameManager.h"

#include <gtest/gtest.h>

namespace {

// The creature panel on the player's HUD, with a game manager that drives the player and the
// creatures as the world scene's does.
class CreaturePanelTest : public CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        // Both the driver and the game manager call the creature manager's updates; with both on,
        // each frame would count twice for every creature.
        driver->SetEnabled(false);
        game = &engine::GameObject::Create("Game Manager")->AddComponent<GameManager>();
        game->creatureManager = manager;
        manager->gameManager = game;
        panel = CreaturePanel::Build(hud, *game);
        Ground(kLand);
        Put({0.0f, Standing(kLandSurface), 0.0f}); // looking north
    }
    GameManager* game = nullptr;
    CreaturePanel panel;
};

TEST_F(CreaturePanelTest, TheLoveOfferFreezesTheDragonAndAWatchedVideoMakesItReadyToRide) {
    RuDragonController& dragon = AddDragon({0.0f, DragonStanding(kLandSurface), 12.0f});
    RunFrames(2);
    ASSERT_EQ(game->GetTargetPony(), &dragon) << "near enough and in view";
    EXPECT_TRUE(panel.panel->activeSelf());
    EXPECT_FALSE(panel.mount->activeSelf()) << "not happy enough to ride";

    panel.love->Press();
    RunFrames(1);
    ASSERT_NE(box->CurrentMessage(), nullptr);
    EXPECT_EQ(box->CurrentMessage()->Message, PonyMenu::loveText);
    EXPECT_EQ(box->CurrentMessage()->MsgType, RuMsgBoxType::ADVERT);
    const glm::vec3 frozen = dragon.transform().position();
    // Fifty frames are one second, time enough for a dragon that was not held to move.
    RunFrames(50);
    EXPECT_EQ(dragon.transform().position(), frozen) << "it waits for the answer";

    box->ButtonNo->Press();
    EXPECT_FALSE(dragon.Chatting);
    EXPECT_EQ(dragon.creature->Happiness(), 0.0f);

    panel.love->Press();
    // The handler gets the answer directly, standing in for a video watched to its end. Declining
    // above left happiness at 0; this raises it to 1.
    panel.menu->OnLoveAnswered(RuMsgBoxResponse::ADVERT);
    EXPECT_FALSE(dragon.Chatting);
    EXPECT_EQ(dragon.creature->Happiness(), 1.0f);
    EXPECT_TRUE(dragon.creature->HasBeenMaxHappiness);
    RunFrames(1);
    EXPECT_TRUE(panel.mount->activeSelf());
}

TEST_F(CreaturePanelTest, MountingShowsTheRidingButtonsAndHidesThePanel) {
    RuDragonController& dragon = AddDragon({0.0f, DragonStanding(kLandSurface), 5.0f});
    dragon.creature->SetHappiness(0.4f);
    RunFrames(2);
    // Calling the handler goes round the hidden button, so it is MountPony's own happiness check
    // that refuses here.
    panel.menu->MountPony();
    EXPECT_EQ(player->ruPony, nullptr) << "not happy enough";
    dragon.creature->SetHappiness(1.0f);
    RunFrames(1);
    engine::GameObject* mount = panel.mount;
    ASSERT_TRUE(mount->activeSelf());
    panel.menu->MountPony();
    EXPECT_EQ(player->ruPony, &dragon);
    EXPECT_TRUE(hud.dismount->gameObject().activeSelf());
    EXPECT_TRUE(hud.fire->gameObject().activeSelf());
    RunFrames(2);
    EXPECT_FALSE(panel.panel->activeSelf()) << "no target while riding";
}

} // namespace
