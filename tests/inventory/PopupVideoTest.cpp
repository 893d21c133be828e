/*
 * Checks the popup button that asks for a video in return for an egg or more blocks. The clock is
 * held at chosen times, and a start time stored as text tells whether a day of 86400 seconds has
 * gone. A first start, or a press once the day is over, brings up the dragon offer; otherwise the
 * button offers blocks. The timer tests hold the clock before building, because building may
 * already store a start.
 */
#include "EggFixture.h"
#include "engine/core/Log.h"

namespace {

using namespace std::chrono_literals;
using engine::WallClock;

const WallClock::TimePoint kMorning = *WallClock::Parse("2026-12-25T09:00:00Z");

class PopupVideoTest : public EggTest {
protected:
    void Press() {
        offer_->button->GetComponent<engine::ui::Button>()->Press();
        Frame();
    }
    std::string Text() const { return offer_->textBox->text; }
    std::string Stored() const { return Serialization::GetTimeSinceDragon(); }
};

TEST(WallClockText, ReadsBackWhatItWritesAndNothingElse) {
    EXPECT_EQ(WallClock::Format(kMorning), "2026-12-25T09:00:00Z");
    EXPECT_EQ(WallClock::Parse(WallClock::Format(kMorning + 86399s)), kMorning + 86399s);
    // Each text breaks the form in its own way: 30 February and hour 24 have the right shape but
    // name no valid time, and "+026" has a sign where a digit belongs.
    for (const char* text :
         {"", "dragontime", "12/25/2026 9:00:00 AM", "2026-02-30T09:00:00Z", "2026-12-25T24:00:00Z",
          "2026-12-25 09:00:00Z", "2026-12-25T09:00:00", "+026-12-25T09:00:00Z"})
        EXPECT_FALSE(WallClock::Parse(text)) << text;
}

TEST_F(PopupVideoTest, AFirstStartStartsTheTimerAndOffersADragonWhosePressAsksForAnEgg) {
    WallClock::Hold(kMorning);
    BuildEggs();
    EXPECT_EQ(Stored(), "2026-12-25T09:00:00Z");
    EXPECT_TRUE(offer_->showCreature);
    EXPECT_EQ(Text(), PopupVideo::dragonText);
    Press();
    EXPECT_EQ(VideoTags(), std::vector<std::string>{"Egg"});
    EXPECT_FALSE(offer_->showCreature);
    EXPECT_EQ(Text(), PopupVideo::nextBlocksText);
    Press();
    EXPECT_EQ(VideoTags().back(), "UnlockMoreBlocks");
    EXPECT_EQ(Text(), PopupVideo::blocksText);
}

TEST_F(PopupVideoTest, ADayAfterTheTimerStartedAPressAsksForBlocksRestartsItAndOffersADragon) {
    Serialization::SetTimeSinceDragon(WallClock::Format(kMorning));
    // One second short of a day, so the offer is still for blocks.
    WallClock::Hold(kMorning + 86399s);
    BuildEggs();
    EXPECT_FALSE(offer_->showCreature);
    EXPECT_EQ(Text(), PopupVideo::blocksText);
    EXPECT_FALSE(offer_->DayPassed());

    // The press acts on the offer already on screen, so it still asks for blocks; the dragon comes
    // up only afterwards.
    WallClock::Hold(kMorning + 86400s);
    Press();
    EXPECT_EQ(VideoTags(), std::vector<std::string>{"UnlockMoreBlocks"});
    EXPECT_EQ(Stored(), "2026-12-26T09:00:00Z");
    EXPECT_TRUE(offer_->showCreature);
    EXPECT_EQ(Text(), PopupVideo::dragonText);
    Press();
    EXPECT_EQ(VideoTags().back(), "Egg");
}

// A stored start that cannot be read (another form, damage) or that lies ahead of the clock
// (set back since) is no day gone: the timer starts afresh, from now.
TEST_F(PopupVideoTest, AnUnreadableOrFutureStartRestartsTheTimer) {
    WallClock::Hold(kMorning);
    BuildEggs();
    for (const std::string& stored : {std::string("25.12.2026 09:00"), std::string("\xff\xfe"),
                                      std::string(), WallClock::Format(kMorning + 3600s)}) {
        Serialization::SetTimeSinceDragon(stored);
        WallClock::Hold(kMorning);
        EXPECT_FALSE(offer_->DayPassed()) << stored;
        // No frame has run since the start was replaced, so DayPassed itself stores the new one.
        EXPECT_EQ(Stored(), WallClock::Format(kMorning)) << stored;
        // For the start an hour ahead, only 82800 seconds have gone since the stored time, so a
        // true result proves that the count began at the restart.
        WallClock::Hold(kMorning + 86400s);
        EXPECT_TRUE(offer_->DayPassed()) << "counted from the restart";
    }
}

TEST_F(PopupVideoTest, TheClockOffsetShiftsTheDay) {
    Serialization::SetTimeSinceDragon(WallClock::Format(kMorning));
    WallClock::Hold(kMorning + 3600s);
    BuildEggs();
    EXPECT_FALSE(offer_->DayPassed());
    // One hour held plus 23 hours of offset makes exactly 24, which counts as a day.
    WallClock::SetOffset(std::chrono::hours(23));
    EXPECT_TRUE(offer_->DayPassed());
}

TEST_F(PopupVideoTest, TheButtonGoesOnceEveryBlockAndDragonIsUnlocked) {
    // Kinds 0 to 2 get no flag here, and the button goes all the same.
    for (int i = 3; i < Creature::kindCount; ++i)
        Serialization::SetCreatureUnlocked(static_cast<Creature::CreatureType>(i), true);
    Build(WithStarters({}));
    engine::GameObject* button = offer_->button;
    // The cast drops any fraction of a frame; the two extra frames make sure that a check falls
    // inside the wait.
    Frames(static_cast<int>(PopupVideo::checkInterval / frameTime) + 2);
    EXPECT_TRUE(button->activeSelf()) << "the blocks are not known to be all unlocked yet";
    inventory_->allBlocksUnlocked = true;
    Frames(static_cast<int>(PopupVideo::checkInterval / frameTime) + 2);
    // Looks the button up by name, since the pointer taken earlier must not be used once its
    // object is gone.
    EXPECT_EQ(hud_.canvas->gameObject().FindChild("Offer"), nullptr);
}

} // namespace
