/*
 * Follows an egg from the creature tab to the hatched creature in the world, and checks the ways
 * the screen closes again. The hatching cases share their steps: BuildEggs, a watched egg video
 * that opens the screen, a first tap that picks a kind not yet owned, growth over the following
 * frames, then a closing tap or a further video. The unlock is read back through Serialization and
 * the summoned creature through the manager's records, so the two results of a tap are seen apart.
 * Durations come down to whole frames of 0.05 s, and a tap uses up one of them.
 */
#include "EggFixture.h"
#include "creatures/CreatureTemplates.h"

namespace {

using T = Creature::CreatureType;

// Tint of an owned kind's button; the single value fills all four components, alpha included.
constexpr glm::vec4 kWhite{1.0f};
// Tint of a locked kind's button: the colour goes to zero but alpha stays 1.
constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

TEST_F(EggTest, FirstStartShowsTheThreeStartersWhiteAndEighteenKindsToHatch) {
    BuildEggs();
    const auto& buttons = parts_.screen.holders[InventoryScreen::creatureTab]->children();
    // Has to stop the test on a mismatch, as the loop below indexes the buttons up to kindCount.
    ASSERT_EQ(buttons.size(), static_cast<std::size_t>(Creature::kindCount));
    for (int i = 0; i < Creature::kindCount; ++i) {
        const auto type = static_cast<T>(i);
        EXPECT_EQ(buttons[static_cast<std::size_t>(i)]->name(), CreatureTypeName(type));
        // Kinds 0 to 2 are the starters, so the buttons must stand in the enum's order; kind 3 is
        // the first black one.
        EXPECT_EQ(ButtonColour(type), i < 3 ? kWhite : kBlack) << CreatureTypeName(type);
        EXPECT_NE(buttons[static_cast<std::size_t>(i)]
                      ->GetComponentInChildren<engine::ui::RawImage>(true)
                      ->texture,
                  nullptr);
    }
    // Vector equality fixes the order too: the list starts at kind 3 and rises.
    EXPECT_EQ(egg_->availableCreatureTypes, hatchable);
    EXPECT_TRUE(Shown(parts_.screen.hatchEggButton));
    EXPECT_FALSE(egg_->IsOpen());
}

TEST_F(EggTest, AnOwnedDragonsButtonSummonsItBesideThePlayer) {
    BuildEggs();
    player_->transform().SetPosition({10.0f, 20.0f, 30.0f});
    inventory_->ToggleInventory();
    parts_.screen.tabs[InventoryScreen::creatureTab]->Press();
    inventory_->CreatureButton(T::AquaDragon)->GetComponent<engine::ui::Button>()->Press();
    Frame();
    EXPECT_EQ(BoxTitle(), InventoryController::summonTitle);
    AnswerBox(RuMsgBoxResponse::YES);
    ASSERT_EQ(InWorld(), (std::multiset<T>{T::AquaDragon}));
    const glm::vec3 at = creatures_->GetCreature(T::AquaDragon)->transform().position();
    // Only x and z are compared, so the creature may stand higher or lower than the player.
    EXPECT_LE(glm::distance(glm::vec2(at.x, at.z), glm::vec2(10.0f, 30.0f)), 8.0f);
}

TEST_F(EggTest, ALockedDragonsButtonLeadsThroughTwoVideosToTheEggScreen) {
    BuildEggs();
    inventory_->ToggleInventory();
    parts_.screen.tabs[InventoryScreen::creatureTab]->Press();
    inventory_->CreatureButton(T::PinkDragon)->GetComponent<engine::ui::Button>()->Press();
    Frame();
    EXPECT_EQ(BoxTitle(), InventoryController::dragonOfferTitle);
    // The advert button asks for a video of its own, and the reward for that one asks for the egg
    // video, so one answer is not enough to open the screen.
    box_->ButtonAdvert->Press();
    AnswerVideo(true);
    EXPECT_EQ(VideoTags(), (std::vector<std::string>{"ButtonAdvert_OnClick", "Egg"}));
    EXPECT_FALSE(egg_->IsOpen());
    AnswerVideo(true);
    EXPECT_TRUE(egg_->IsOpen());
    EXPECT_TRUE(Shown(egg_->eggStage));
    EXPECT_FALSE(inventory_->IsOpen()) << "the menu would lie over the egg";
    EXPECT_FALSE(Shown(inventory_->screenSpaceCanvas));
    EXPECT_FALSE(Shown(inventory_->playerControls));
    EXPECT_EQ(egg_->title->text, EggController::tapToHatch);
    EXPECT_EQ(egg_->eggAnimator->GetInteger("State"), EggController::wholeState);
}

TEST_F(EggTest, HatchingUnlocksTheKindForGoodAndSummonsItWhileTheScreenShowsTheHatchling) {
    BuildEggs();
    WatchEggVideo();
    // The test does not choose the kind: the helper finds it by comparing the kinds left before
    // and after the tap, and the checks below go by what it returns.
    const T type = TapToHatch();
    EXPECT_GE(static_cast<int>(type), 3);
    EXPECT_TRUE(Serialization::GetCreatureUnlocked(type));
    EXPECT_EQ(Serialization::GetNumberCreaturesUnlocked(), 1);
    EXPECT_EQ(ButtonColour(type), kWhite);
    EXPECT_TRUE(
        inventory_->CreatureButton(type)->GetComponent<InventoryVideoIcon>()->NewIconShown());
    EXPECT_EQ(InWorld(), (std::multiset<T>{type})) << "only the summoned one is registered";
    EXPECT_TRUE(egg_->IsOpen());

    // Stops the test here if there is no hatchling, because the next line dereferences it.
    ASSERT_NE(egg_->creatureObject, nullptr);
    engine::Transform& shape = egg_->creatureObject->transform();
    EXPECT_EQ(shape.parent(), &egg_->eggHolder->transform());
    EXPECT_EQ(shape.localPosition(), EggController::hatchlingPosition);
    const glm::vec3 turned = shape.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    // The forward axis is negated before the angle is taken, so 42 degrees is the heading of the
    // shape's -z side; its +z side points to 222.
    EXPECT_NEAR(glm::degrees(std::atan2(-turned.x, -turned.z)), 42.0f, 0.1f);
    EXPECT_EQ(egg_->title->text, *CreatureTemplates::TemplateRecord(type)->CreatureName + "!");
    const int clip = egg_->creatureObject->GetComponent<engine::Animator>()->GetInteger("DragoInt");
    EXPECT_TRUE(clip >= -3 && clip <= -1) << clip;
    EXPECT_EQ(egg_->eggAnimator->GetInteger("State"), EggController::crackedState);
    EXPECT_FALSE(Shown(egg_->eggShadow));
    // Far from the world: the hatchling is on the egg's own stage.
    EXPECT_GT(shape.position().y, 2500.0f);
}

TEST_F(EggTest, TheHatchlingGrowsToFullSizeInTwoSecondsAndOnlyThenATapCloses) {
    BuildEggs();
    WatchEggVideo();
    TapToHatch();
    // The tap's frame was the first of growth, at 1.5 a second from the template's scale 1.
    engine::Transform& shape = egg_->creatureObject->transform();
    EXPECT_FLOAT_EQ(shape.localScale().x, 1.0f + 1.5f * frameTime);
    // Full size needs (4 - 1) / 1.5 = 2 s, or 40 frames. The hatching tap was frame 1, these are
    // frames 2 to 38, the tap below is frame 39 and the frame after it is the 40th.
    EggSeconds(37 * frameTime);
    Tap(); // too early (in the 39th frame): ignored
    EXPECT_TRUE(egg_->IsOpen());
    EXPECT_LT(shape.localScale().x, 4.0f);
    EXPECT_FALSE(Shown(egg_->unlockMoreButton));
    EggFrame();
    EXPECT_EQ(shape.localScale(), glm::vec3(4.0f)) << "exactly full size, at 2 s";
    EXPECT_TRUE(Shown(egg_->unlockMoreButton));
    EXPECT_FALSE(Shown(egg_->continueText));

    // The text comes later than the button: still hidden at full size, it is there 41 frames on.
    EggSeconds(2.05f);
    EXPECT_TRUE(Shown(egg_->continueText));
    // One routine only: hidden again, the text stays hidden (a routine per frame would bring
    // it back).
    egg_->continueText->SetActive(false);
    EggSeconds(3.0f);
    EXPECT_FALSE(Shown(egg_->continueText));

    // The hatchling is grown now, so a tap like the one ignored in frame 39 closes the screen and
    // drops the shape.
    Tap();
    EXPECT_FALSE(egg_->IsOpen());
    EXPECT_FALSE(Shown(egg_->eggStage));
    EXPECT_EQ(egg_->creatureObject, nullptr);
    EXPECT_TRUE(Shown(inventory_->screenSpaceCanvas));
    EXPECT_TRUE(Shown(inventory_->playerControls));
}

TEST_F(EggTest, EveryLockableKindHatchesOnceAndThenTheEggButtonGoes) {
    BuildEggs();
    // A set drops repeats, so 18 rounds fill it with 18 kinds only if no kind hatched twice.
    std::set<T> hatched;
    for (std::size_t i = 0; i < hatchable.size(); ++i) {
        WatchEggVideo();
        ASSERT_TRUE(egg_->IsOpen());
        hatched.insert(TapToHatch());
        // Closes the screen without waiting out the two seconds of growth, so the next round's
        // video opens it afresh.
        egg_->Hide();
        Frame();
    }
    EXPECT_EQ(hatched, std::set<T>(hatchable.begin(), hatchable.end()));
    for (T type : hatchable)
        EXPECT_TRUE(Serialization::GetCreatureUnlocked(type));
    EXPECT_EQ(Serialization::GetNumberCreaturesUnlocked(), 18);
    EXPECT_FALSE(Shown(parts_.screen.hatchEggButton));
    EXPECT_EQ(parts_.screen.hatchEggTitle->anchoredPosition.x, 0.0f);

    // Counted first, because VideoTags covers the whole test and already holds the 18 egg videos.
    const std::size_t asked = VideoTags().size();
    inventory_->WatchCreatureEggVideo();
    Frame();
    EXPECT_EQ(VideoTags().size(), asked) << "no video for nothing";
    EXPECT_EQ(BoxTitle(), InventoryController::allDragonsTitle);
    EXPECT_TRUE(inventory_->allDragonsUnlocked);
}

TEST_F(EggTest, WithEveryKindOwnedTheEggButtonIsHiddenAndATapClosesTheScreen) {
    // Stored before the scene is built, since the colours and the list of kinds left are checked
    // straight after the build, with no hatching in between.
    for (T type : hatchable)
        Serialization::SetCreatureUnlocked(type, true);
    BuildEggs();
    const float titleY = parts_.screen.hatchEggTitle->anchoredPosition.y;
    EXPECT_TRUE(egg_->availableCreatureTypes.empty());
    EXPECT_FALSE(Shown(parts_.screen.hatchEggButton));
    EXPECT_EQ(parts_.screen.hatchEggTitle->anchoredPosition, glm::vec2(0.0f, titleY));
    for (T type : hatchable)
        EXPECT_EQ(ButtonColour(type), kWhite);

    // Opens the screen directly, as the inventory asks for no egg video once every kind is owned.
    egg_->StartHatching(false);
    Frame();
    Tap();
    EXPECT_FALSE(egg_->IsOpen());
    EXPECT_TRUE(InWorld().empty());
}

TEST_F(EggTest, AHatchlingThatCannotBeMadeCountsAsGrownSoATapCloses) {
    BuildEggs();
    // Cleared after the build and on the egg screen alone; the inventory keeps its own pointer.
    egg_->creatureManager = nullptr;
    WatchEggVideo();
    // Works without a body, as the helper looks at the list of kinds left and not at the creature.
    const T type = TapToHatch();
    EXPECT_TRUE(Serialization::GetCreatureUnlocked(type)) << "the kind is still earned";
    EggFrame();
    // With no shape to scale, growth could not end by itself; if this were false, the tap below
    // would be ignored and the screen would stay open.
    EXPECT_TRUE(egg_->Grown());
    Tap();
    EXPECT_FALSE(egg_->IsOpen());
}

// The answer comes frames after the request, when the per-frame flag is long cleared: the
// second screen still knows it came from the egg screen and ends with the continue button.
TEST_F(EggTest, AFurtherEggAskedForOnTheEggScreenEndsWithTheContinueButton) {
    BuildEggs();
    WatchEggVideo();
    TapToHatch();
    // 42 frames after the tap's own, past the 40 that growth takes, so the button to press is on
    // screen.
    EggSeconds(2.1f);
    egg_->unlockMoreButton->GetComponent<engine::ui::Button>()->Press();
    EggFrame();
    EXPECT_EQ(VideoTags().back(), "Egg");
    EXPECT_TRUE(Shown(egg_->darkPanel));
    EXPECT_EQ(egg_->creatureObject, nullptr);
    EggSeconds(0.5f);
    AnswerVideo(true);
    EXPECT_TRUE(egg_->IsOpen());
    EXPECT_FALSE(Shown(egg_->darkPanel));
    EXPECT_TRUE(egg_->fromHatchScreen);
    TapToHatch();
    EggSeconds(2.1f);
    EXPECT_TRUE(Shown(egg_->continueButton));
    EXPECT_FALSE(Shown(egg_->unlockMoreButton));
    // Six seconds is longer than the five after which an unanswered request closes the screen, so
    // a wait still running would show here.
    EggSeconds(6.0f);
    EXPECT_TRUE(egg_->IsOpen()) << "the waiting routine was stopped by the answer";
    egg_->continueButton->GetComponent<engine::ui::Button>()->Press();
    EggFrame();
    EXPECT_FALSE(egg_->IsOpen());
    EXPECT_EQ(InWorld().size(), 2u);
}

TEST_F(EggTest, WithNoAnswerTheDarkPanelClosesTheScreenAfterFiveSeconds) {
    BuildEggs();
    WatchEggVideo();
    TapToHatch();
    EggSeconds(2.1f);
    // No answer is posted from here on, so the timer alone ends the screen: still open after 98
    // frames, closed by the 102nd.
    egg_->WatchVideo();
    EggSeconds(4.9f);
    EXPECT_TRUE(egg_->IsOpen());
    EggSeconds(0.2f);
    EXPECT_FALSE(egg_->IsOpen());
    EXPECT_FALSE(Shown(egg_->darkPanel));
    EXPECT_TRUE(egg_->firstClick);
}

} // namespace
