#include "InventoryFixture.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/motion/ScaleBounce.h"

#include <functional>

namespace {

using B = BlockType;
using C = BlockCategory;

class RewardScreenTest : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        Build(WithStarters({{B::Bluebell, C::Flower, 1},
                            {B::Daisy, C::Flower, 1},
                            {B::Rose, C::Flower, 2},
                            {B::Wheat, C::Flower, 3}}));
    }
    VideoWatchReward& Reward() const { return *parts_.reward; }
    // Watches a Flower video; returns the game time at which the reward screen appeared.
    double WatchFlowerVideo() {
        inventory_->PlayVideo("Flower");
        Frame();
        AnswerVideo(true);
        return engine::Time::time();
    }
    // Steps frames until the condition holds (at most 20 s); the time it first held.
    double Until(const std::function<bool()>& condition) {
        for (int frame = 0; frame < 400 && !condition(); ++frame)
            Frame();
        EXPECT_TRUE(condition());
        return engine::Time::time();
    }
    engine::GameObject* Block(std::size_t i) const { return Reward().blockButtons.at(i); }
    bool Bouncing(std::size_t i) const { return Block(i)->GetComponent<ScaleBounce>()->bouncing(); }
    bool OfferShown() const { return Shown(&Reward().unlockMoreBlocksButton->gameObject()); }
};

// One frame of slack either way: a wait ends at the first frame at or after its time.
constexpr double kSlack = InventoryTest::frameTime * 1.5;

TEST_F(RewardScreenTest, TheRevealKeepsItsTimesAndBouncesOneBlockAtATime) {
    const double shown = WatchFlowerVideo();
    ASSERT_TRUE(Reward().Showing());
    EXPECT_TRUE(Shown(&Reward().congratulations->gameObject()));
    EXPECT_FALSE(Shown(&Reward().blockText->gameObject()));
    EXPECT_FALSE(Shown(Block(0)));
    EXPECT_FALSE(Shown(inventory_->screenSpaceCanvas));
    EXPECT_FALSE(Shown(inventory_->playerControls));

    // Title: one frame, its bounce for a second, one frame; then the count.
    Frame();
    EXPECT_TRUE(Reward().congratulations->bouncing());
    const double text = Until([&] { return Shown(&Reward().blockText->gameObject()); });
    EXPECT_NEAR(text - shown, 1.0 + 2 * frameTime, kSlack);
    EXPECT_FALSE(Reward().congratulations->bouncing());

    // Blocks every half second, each bouncing from the frame after it shows until the next.
    const double first = Until([&] { return Shown(Block(0)); });
    EXPECT_NEAR(first - text, 0.5, kSlack);
    Frame();
    EXPECT_TRUE(Bouncing(0));
    const double second = Until([&] { return Shown(Block(1)); });
    EXPECT_NEAR(second - first, 0.5 + frameTime, kSlack);
    EXPECT_TRUE(Bouncing(0));
    Frame();
    EXPECT_FALSE(Bouncing(0));
    EXPECT_TRUE(Bouncing(1));
    const double still = Until([&] { return !Bouncing(1); });
    EXPECT_NEAR(still - second, 0.5 + frameTime, kSlack);

    // The offer a second later, the continue text 1.5 s after it, and the offer's end at most
    // 4.5 + 0.5 + 2 s after that.
    const double offer = Until([&] { return OfferShown(); });
    EXPECT_NEAR(offer - still, 1.0, kSlack);
    EXPECT_TRUE(Reward().unlockButtonEnabled);
    const double tapText = Until([&] { return Shown(Reward().continueText); });
    EXPECT_NEAR(tapText - offer, 1.5, kSlack);
    const double ended = Until([&] { return !Reward().unlockButtonEnabled; });
    EXPECT_GT(ended - tapText, 5.0);
    EXPECT_LE(ended - tapText, 7.0 + kSlack);
    EXPECT_FALSE(Reward().RevealRunning());
    EXPECT_FLOAT_EQ(Reward().unlockMoreBlocksButton->transform().localScale().x, 1.0f);

    // Dead now: no video is asked for.
    const std::size_t before = VideoTags().size();
    Reward().UnlockMoreBlocks();
    Frame();
    EXPECT_EQ(VideoTags().size(), before);

    Reward().CloseRewardScreen();
    EXPECT_FALSE(Reward().Showing());
    EXPECT_TRUE(Shown(inventory_->screenSpaceCanvas));
    EXPECT_TRUE(Shown(inventory_->playerControls));
}

TEST_F(RewardScreenTest, ATapSkipsTheRevealAndTheOfferStaysLiveForOneMoreVideoOnly) {
    WatchFlowerVideo();
    Frames(3);
    Reward().CloseRewardScreen(); // a tap during the reveal jumps to its end
    EXPECT_TRUE(Reward().Showing());
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(Shown(Block(i)));
        EXPECT_FALSE(Bouncing(i));
        EXPECT_FLOAT_EQ(Block(i)->transform().localScale().x, VideoWatchReward::shownBlockScale);
    }
    EXPECT_TRUE(OfferShown());
    EXPECT_TRUE(Shown(Reward().continueText));
    EXPECT_FALSE(Shown(Reward().continueButton));

    Frames(200); // the offer does not run out after a skip
    Reward().UnlockMoreBlocks();
    Frame();
    EXPECT_EQ(VideoTags().back(), "UnlockMoreBlocks");
    EXPECT_TRUE(Shown(Reward().darkPanel));
    // The answer comes frames later, yet still counts as asked for from this screen: the
    // next screen ends with the continue button, offering nothing more.
    Frames(5);
    AnswerVideo(true);
    EXPECT_EQ(Reward().blockObjs.size(), 1u);
    EXPECT_EQ(Reward().blockObjs[0]->type, B::Rose);
    Until([&] { return Shown(Reward().continueButton); });
    EXPECT_FALSE(OfferShown());
    EXPECT_FALSE(Shown(Reward().continueText));
    Frames(200);
    EXPECT_FALSE(OfferShown());

    // The continue button closes; the next plain video offers one more again.
    Reward().CloseRewardScreen();
    EXPECT_FALSE(Reward().Showing());
    inventory_->PlayVideo("Flower");
    Frame();
    AnswerVideo(true);
    EXPECT_EQ(Reward().blockObjs[0]->type, B::Wheat);
    Until([&] { return OfferShown(); });
}

} // namespace
