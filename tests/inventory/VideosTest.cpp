/*
 * Checks how watched videos turn into unlocked blocks. A request names a category, or "None" to
 * let the rotation choose one; a video watched to its end raises that category's counter, and
 * locked blocks whose price the counter has reached are unlocked, at most four at a time in these
 * tests. The results are read from the reward screen, the marks on the palette and the stored
 * values. Each test builds its own small price list first, since the rest works on the inventory
 * this creates.
 */
#include "InventoryFixture.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <map>

namespace {

using B = BlockType;
using C = BlockCategory;

// Keeps the order of the entries, so comparisons check the order of the reward as well as its
// content.
std::vector<BlockType> Types(const std::vector<BlockObj*>& entries) {
    std::vector<BlockType> types;
    for (const BlockObj* entry : entries)
        types.push_back(entry->type);
    return types;
}

class VideosTest : public InventoryTest {
protected:
    // One block video for the category, watched to the end.
    void WatchVideo(const char* category) {
        // The reward screen is left open, so a test that needs it closed has to close it.
        inventory_->PlayVideo(category);
        Frame();
        AnswerVideo(true);
    }
    VideoWatchReward& Reward() const { return *parts_.reward; }
    // Inside this class the name hides any other Shown, such as one that takes an object.
    std::vector<BlockType> Shown() const { return Types(Reward().blockObjs); }
    float Inset() const {
        return Reward().blockHolder->GetComponent<engine::ui::GridLayoutGroup>()->padding.left;
    }
    // The counters and every flag, to compare before and after.
    std::map<std::string, int> Stored() const {
        // Packs two counts into one number: 2 videos and 3 unlocked blocks give 2003. They stay
        // apart while a category has fewer than 1000 unlocked blocks.
        std::map<std::string, int> stored;
        for (C category : {C::Basic, C::Special, C::Flower, C::House})
            stored[std::string(BlockCategoryName(category))] =
                Serialization::GetVideosWatched(category) * 1000 +
                Serialization::GetBlocksInCategoryUnlocked(category, 0);
        for (const BlockObj* entry : inventory_->blockObjs)
            stored[std::string(BlockTypeName(entry->type))] = entry->CheckIfUnlocked();
        return stored;
    }
};

TEST_F(VideosTest, PricesOneOneTwoUnlockTwoThenTheThird) {
    Build(WithStarters(
        {{B::Bluebell, C::Flower, 1}, {B::Daisy, C::Flower, 1}, {B::Rose, C::Flower, 2}}));
    WatchVideo("Flower");
    EXPECT_EQ(Shown(), (std::vector<BlockType>{B::Bluebell, B::Daisy}));
    EXPECT_TRUE(Reward().Showing());
    EXPECT_FLOAT_EQ(Inset(), 10.0f);
    EXPECT_FLOAT_EQ(Reward().blockHolder->GetComponent<engine::ui::RectTransform>()->sizeDelta.x,
                    400.0f);
    EXPECT_EQ(Reward().blockText->gameObject().GetComponent<engine::ui::Text>()->text,
              "2 方块解锁");
    EXPECT_FLOAT_EQ(IconAlpha(B::Daisy), 1.0f);
    EXPECT_TRUE(Marks(B::Daisy).NewIconShown());
    EXPECT_FALSE(Marks(B::Daisy).VideoIconShown());
    // Price 2 less the 1 video watched.
    EXPECT_EQ(Marks(B::Rose).videoAmount->text, "1");
    EXPECT_EQ(Serialization::GetBlocksInCategoryUnlocked(C::Flower, 0), 2);

    // The first reward is still on screen; the new one takes the place of its blocks instead of
    // adding to them.
    WatchVideo("Flower");
    EXPECT_EQ(Shown(), std::vector<BlockType>{B::Rose});
    EXPECT_FLOAT_EQ(Inset(), 0.0f);
    // Pressing the button takes the new tag away.
    inventory_->ToggleInventory();
    // The palette has to show Rose before its button can be pressed, hence the open inventory and
    // the tab.
    parts_.screen.tabs[2]->Press();
    PressPalette(B::Rose);
    EXPECT_FALSE(Marks(B::Rose).NewIconShown());
}

TEST_F(VideosTest, SixAtOnePriceFlagFourAndTheNextVideoTakesTheOtherTwo) {
    Build(WithStarters({{B::GemBlue, C::Special, 1},
                        {B::GemGreen, C::Special, 1},
                        {B::GemOrange, C::Special, 1},
                        {B::GemPurple, C::Special, 1},
                        {B::GemRed, C::Special, 1},
                        {B::GemWhite, C::Special, 1},
                        {B::Obsidian, C::Special, 3}}));
    // The counter reaches 1, the price of all six gems, but only the first four in list order are
    // unlocked.
    WatchVideo("Special");
    EXPECT_EQ(Shown(),
              (std::vector<BlockType>{B::GemBlue, B::GemGreen, B::GemOrange, B::GemPurple}));
    EXPECT_FLOAT_EQ(Inset(), 50.0f);
    // Reached but not flagged: still drawn locked, with nothing more to watch.
    for (B left : {B::GemRed, B::GemWhite}) {
        EXPECT_FALSE(Entry(left)->CheckIfUnlocked());
        EXPECT_FLOAT_EQ(IconAlpha(left), 0.5f);
        EXPECT_EQ(Marks(left).videoAmount->text, "0");
    }
    // No block costs 2, yet the two left over at price 1 come now: a price below the counter
    // counts as well as one equal to it.
    WatchVideo("Special");
    EXPECT_EQ(Shown(), (std::vector<BlockType>{B::GemRed, B::GemWhite}));
    // Price 3 less 2 videos watched.
    EXPECT_EQ(Marks(B::Obsidian).videoAmount->text, "1");
}

TEST_F(VideosTest, AVideoToAPriceNoBlockHasShowsNothing) {
    Build(WithStarters({{B::DoorBlue, C::House, 1}, {B::Fence, C::House, 3}}));
    WatchVideo("House");
    // Both calls are needed: during the reveal the first only jumps to its end. With the screen
    // closed, the later check can tell that the second video did not open it.
    Reward().CloseRewardScreen(); // skip
    Reward().CloseRewardScreen(); // close
    EXPECT_FALSE(Reward().Showing());
    WatchVideo("House");
    // The video still counts although it unlocks nothing, which brings Fence from 2 videos away to
    // 1.
    EXPECT_EQ(Serialization::GetVideosWatched(C::House), 2);
    EXPECT_FALSE(Reward().Showing());
    EXPECT_FALSE(Entry(B::Fence)->CheckIfUnlocked());
    EXPECT_EQ(Marks(B::Fence).videoAmount->text, "1");
}

TEST_F(VideosTest, RequestsFollowTheRotationAndNoneSkipsWhatIsAllUnlocked) {
    // House has nothing locked.
    Build(WithStarters({{B::Bark, C::Basic, 5},
                        {B::Bluebell, C::Flower, 5},
                        {B::GemBlue, C::Special, 5},
                        {B::DoorBlue, C::House, 0}}));
    // Flagged by hand, so that House has no locked block left before the first request.
    Serialization::SetBlockUnlocked(B::DoorBlue, C::House, true);
    struct Step {
        const char* requested;
        C countedFor; // None: no video asked for
        std::string_view box;
    };
    // Naming a category also moves the rotation. After Special, the request for House makes the
    // next "None" give Special again; after Flower, the next "None" passes over House and gives
    // Special.
    const Step steps[] = {
        {"None", C::Basic, ""},
        {"None", C::Flower, ""},
        {"None", C::Special, ""}, // House skipped
        {"House", C::None, InventoryController::categoryUnlockedText},
        {"None", C::Special, ""}, // the rotation goes on after House
        {"Flower", C::Flower, ""},
        {"None", C::Special, ""},
    };
    // No video is answered in this loop, so counters and flags stay as they were and only the
    // rotation moves from step to step.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.requested);
        const std::size_t before = VideoTags().size();
        inventory_->PlayVideo(step.requested);
        Frames(2);
        if (step.countedFor == C::None) {
            EXPECT_EQ(VideoTags().size(), before);
        } else {
            EXPECT_EQ(VideoTags().size(), before + 1);
            EXPECT_EQ(inventory_->blockCategory, step.countedFor);
        }
        EXPECT_EQ(box_->CurrentMessage() ? box_->CurrentMessage()->Message : "", step.box);
        // Closes the box, or its message would still be there when the next step expects none.
        if (box_->CurrentMessage())
            AnswerBox(RuMsgBoxResponse::OK);
    }
    // Finding one category fully unlocked must not set this flag while Basic, Flower and Special
    // still have locked blocks.
    EXPECT_FALSE(inventory_->allBlocksUnlocked);
}

TEST_F(VideosTest, WithEverythingUnlockedNoneSaysSoAndAsksForNoVideo) {
    Build(WithStarters({{B::Bark, C::Basic, 1}}));
    // Bark is the only block left to unlock, so the rotation has to pick Basic, and this one video
    // unlocks it.
    WatchVideo("None");
    Reward().CloseRewardScreen();
    Reward().CloseRewardScreen();
    // Counted after the first video, so that only a request made by the second "None" would show.
    const std::size_t before = VideoTags().size();
    inventory_->PlayVideo("None");
    Frames(2);
    EXPECT_EQ(VideoTags().size(), before);
    ASSERT_NE(box_->CurrentMessage(), nullptr);
    EXPECT_EQ(box_->CurrentMessage()->Message, InventoryController::allUnlockedText);
    // The flag is set by the request that finds nothing left to unlock.
    EXPECT_TRUE(inventory_->allBlocksUnlocked);
}

TEST_F(VideosTest, AFailedOrMissingVideoChangesNothing) {
    Build(WithStarters({{B::Bark, C::Basic, 1}, {B::Bluebell, C::Flower, 1}}));
    // Taken after Build, because Stored goes through the inventory's block list.
    const auto before = Stored();
    inventory_->PlayVideo("Basic");
    Frame();
    AnswerVideo(false);
    EXPECT_EQ(Stored(), before);
    EXPECT_FALSE(Reward().Showing());

    // The service has no video: it says so, then fails the request.
    inventory_->PlayVideo("Flower");
    // The message only brings up the box; the request stays open until it is failed on the next
    // line.
    PublisherMessages::Post("NoVideosAvailable", "");
    AnswerVideo(false);
    Frame();
    EXPECT_EQ(Stored(), before);
    // Stops the test here if there is no box, since the next lines read through the pointer.
    ASSERT_NE(box_->CurrentMessage(), nullptr);
    EXPECT_EQ(box_->CurrentMessage()->Title, "VIDEO ADS");
    EXPECT_EQ(box_->CurrentMessage()->Message, InventoryController::noVideoText);
}

} // namespace
