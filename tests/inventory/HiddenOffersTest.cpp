/*
 * Runs the inventory, egg and reward screens with the parent's setting that hides videos turned
 * on, and checks that no further video is offered while owned things stay usable. The cases differ
 * in when the setting changes: before the scene is built, while a video is pending, or after an
 * egg video has been answered.
 */
#include "EggFixture.h"
#include "game/parent/ParentSettings.h"

namespace {

using B = BlockType;
using C = BlockCategory;
using Kind = Creature::CreatureType;

// The inventory, the egg screen and the offer button with the parent's corner hiding every
// reward-video offer.
class HiddenOffersTest : public EggTest {
protected:
    void HideVideos() { ParentSettings::SetVideosHidden(true); }
};

} // namespace

TEST_F(HiddenOffersTest, LockedBlocksAndDragonsOfferNothingAndWhatIsUnlockedStaysUsable) {
    // Bark costs one video, so without this stored unlock it would be refused just as Stone is
    // below.
    Serialization::SetBlockUnlocked(B::Bark, C::Basic, true);
    HideVideos();
    Build(WithStarters({{B::Bark, C::Basic, 1}, {B::Stone, C::Basic, 2}}));
    inventory_->ToggleInventory();
    PressPalette(B::Stone);
    EXPECT_EQ(BoxTitle(), "");
    PressPalette(B::Bark);
    EXPECT_EQ(SlotType(0), B::Bark);

    inventory_->CreatureIconPress(Kind::BlueDragon);
    Frame();
    EXPECT_EQ(BoxTitle(), "");
    inventory_->OfferEgg();
    Frame();
    EXPECT_EQ(BoxTitle(), "");
    // An owned dragon is still summoned as before.
    inventory_->CreatureIconPress(Kind::SpyroDragon);
    Frame();
    EXPECT_EQ(BoxTitle(), std::string(InventoryController::summonTitle));
    AnswerBox(RuMsgBoxResponse::NO);

    // The offer button's press asks for nothing either.
    offer_->PlayVideo();
    // Extra frames, so that a request sent late would still be recorded.
    Frames(3);
    EXPECT_TRUE(VideoTags().empty());
    EXPECT_TRUE(Serialization::GetBlockUnlocked(*Entry(B::Bark), false));
}

TEST_F(HiddenOffersTest, AVideoAlreadyUnderWayEndsWithoutOneMoreOffer) {
    Build(WithStarters({{B::Bluebell, C::Flower, 1}}));
    inventory_->PlayVideo("Flower");
    Frame();
    // Set between the request and its answer: the reward screen still has to run its course and
    // only the next offer falls away.
    HideVideos();
    AnswerVideo(true);
    auto& reward = *parts_.reward;
    // At most 400 frames, or 20 s, so the loop ends even if the button stays hidden, and the check
    // below then fails.
    for (int frame = 0; frame < 400 && !Shown(reward.continueButton); ++frame)
        Frame();
    EXPECT_TRUE(Shown(reward.continueButton));
    EXPECT_FALSE(Shown(&reward.unlockMoreBlocksButton->gameObject()));
}

TEST_F(HiddenOffersTest, TheEggScreenEndsWithTheContinueButton) {
    BuildEggs();
    WatchEggVideo();
    HideVideos();
    TapToHatch();
    // 44 frames, past the 40 of growth, so one of the two buttons is due.
    EggSeconds(2.2f);
    EXPECT_TRUE(Shown(egg_->continueButton));
    EXPECT_FALSE(Shown(egg_->unlockMoreButton));
}
