/*
 * Plays whole runs of the world scene and the menu to check the parent's corner, the daily limit
 * and the hiding of video offers from end to end. A test stores play time or a limit first, then
 * launches, so the run starts from those values. Buttons are mostly pressed by object name, and
 * frames are run in between so that the scene can react. The wall clock is either held at one
 * moment or run at 600 times the frame time, which brings a limit of minutes within reach in a few
 * dozen frames.
 */
#include "game/parent/ParentCorner.h"

#include "WorldSceneFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/WallClock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widgets.h"
#include "game/ParentFixture.h"
#include "game/PlayButton.h"
#include "game/ScriptedInput.h"
#include "game/parent/ParentSettings.h"
#include "game/parent/ParentalGate.h"
#include "game/parent/PlayTimeKeeper.h"
#include "inventory/PopupVideo.h"
#include "publisher/PublisherBridge.h"
#include "publisher/PublisherCommand.h"
#include "publisher/PublisherService.h"

#include <fstream>
#include <sstream>

namespace {

using namespace std::chrono_literals;
using engine::WallClock;

// Stands in as the publisher's service and keeps only the names of the commands, so a test can
// tell whether anything was sent. It gives no answer to a command.
class CommandLog final : public PublisherService {
public:
    explicit CommandLog(std::vector<std::string>& sent) : sent_(sent) {}
    void Handle(const PublisherCommand& command) override { sent_.push_back(command.name); }
    std::string_view name() const override { return "command log"; }

private:
    // A reference to the test's own list, because the bridge owns this object. The service must be
    // taken off the bridge before that list is gone.
    std::vector<std::string>& sent_;
};

// The world scene and the menu with the parent's corner, the clock held at a known moment of
// a known time zone (09:00 local on Friday 2026-12-25).
class ParentCornerTest : public WorldSceneTest {
protected:
    static WallClock::TimePoint Morning() {
        using namespace std::chrono;
        // One hour past midnight UTC is 09:00 in the UTC+8 zone.
        return sys_days(year(2026) / 12 / 25) + hours(1);
    }
    void SetUp() override {
        // The zone comes before the base set-up, so that a local day worked out from here on
        // already falls in UTC+8.
        zone.emplace(parentTestZone);
        WorldSceneTest::SetUp();
        WallClock::Reset();
        WallClock::Hold(Morning());
        // Tries and waiver are static state that outlives a test, so an earlier test's wrong
        // answers or waiver could otherwise change this one.
        ParentalGate::ResetTries();
        ParentSettings::ResetWaiver();
        PublisherBridge::SetService(std::make_unique<CommandLog>(sent));
    }
    void TearDown() override {
        // Taken off first, while the list it writes to still exists. The zone goes last, so the
        // base class still tears down under the fixed one.
        PublisherBridge::SetService(nullptr);
        ParentSettings::ResetWaiver();
        WallClock::Reset();
        WorldSceneTest::TearDown();
        zone.reset();
    }
    // Play time already had today and the day before, stored as a earlier run left it.
    static void Played(double yesterday, double today) {
        PlayTimeLog log;
        // The days must be reached oldest first: a log taken back to an earlier day carries its
        // time along instead of opening a separate day.
        log.Reach(Morning() - 24h);
        log.Add(yesterday);
        log.Reach(Morning());
        log.Add(today);
        ParentSettings::StorePlayTime(log);
    }
    static std::string PreferenceFileText() {
        // Reads the disk, not the preferences in memory, so it shows what was really saved. A file
        // that can't be opened gives an empty text.
        std::ifstream in(engine::Paths::PreferenceFile());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static float Height(const engine::ui::Image* bar) {
        // A bar that is switched off counts as height 0, whatever size it still has, so a hidden
        // bar and a flat one both read as an empty day.
        return bar->gameObject().activeSelf() ? engine::ui::RectOf(*bar).sizeDelta.y : 0.0f;
    }
    engine::GameObject* OfferButton() {
        PopupVideo* offer = Manager()->popupVideo;
        // An offer without a button of its own is shown and hidden as a whole.
        return offer->button ? offer->button : &offer->gameObject();
    }

    // Optional, so that SetUp and TearDown decide when the zone begins and ends, rather than the
    // fixture's construction.
    std::optional<FixedZone> zone;
    std::vector<std::string> sent;
};

} // namespace

TEST_F(ParentCornerTest, TheCornerOpensFromTheSettingsOnlyThroughTheGate) {
    Played(20.0 * 60.0, 5.0 * 60.0 + 10.0);
    engine::Preferences::Save();
    Launch();
    Frames(3);
    auto* gate = Find<ParentalGate>();
    auto* corner = Find<ParentCorner>();
    ASSERT_TRUE(gate && corner);
    ASSERT_TRUE(ScriptedInput::PressObject("Settings"));
    ASSERT_TRUE(ScriptedInput::PressObject("Parent"));
    EXPECT_TRUE(gate->IsOpen());
    EXPECT_FALSE(corner->IsOpen());
    // One past the right choice, wrapping from 3 to 0, is a wrong one whichever of the four is
    // right.
    gate->Choose((gate->RightChoice() + 1) % 4);
    EXPECT_FALSE(corner->IsOpen());
    gate->Choose(gate->RightChoice());
    ASSERT_TRUE(corner->IsOpen());

    // The chart: yesterday's 20 minutes taller than today's 5, the days before empty.
    EXPECT_EQ(corner->todayText->text, "今天已经玩了 5 分钟");
    // The bars run from the oldest day to today: index 6 is today with 310 seconds, index 5
    // yesterday with 1200.
    EXPECT_GT(Height(corner->bars[5]), Height(corner->bars[6]));
    EXPECT_GT(Height(corner->bars[6]), 0.0f);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(Height(corner->bars[i]), 0.0f) << i;
    EXPECT_EQ(corner->dayNames[6]->text, "今天");
    // The held day is a Friday, so the bar before it is named Thursday.
    EXPECT_EQ(corner->dayNames[5]->text, "周四");
    EXPECT_EQ(corner->barValues[5]->text, "20");
    EXPECT_TRUE(corner->limitToggles[0]->isOn());

    ASSERT_TRUE(ScriptedInput::PressObject("Limit30"));
    EXPECT_EQ(ParentSettings::DailyLimitMinutes(), 30);
    EXPECT_TRUE(corner->limitLine->gameObject().activeSelf());

    // The switch hides the standing offers at once, and brings them back.
    engine::GameObject* offer = OfferButton();
    EXPECT_TRUE(offer->activeSelf());
    ASSERT_TRUE(ScriptedInput::PressObject("HideVideos"));
    EXPECT_TRUE(ParentSettings::VideosHidden());
    // The setting is read back right after the press, but the offer is looked at one frame later,
    // to give the scene a chance to follow it.
    Frames(1);
    EXPECT_FALSE(offer->activeSelf());
    ASSERT_TRUE(ScriptedInput::PressObject("HideVideos"));
    Frames(1);
    EXPECT_TRUE(offer->activeSelf());
    ASSERT_TRUE(ScriptedInput::PressObject("ParentClose"));
    EXPECT_FALSE(corner->IsOpen());
}

TEST_F(ParentCornerTest, TheLimitSavesRestsAndGoesHomeAndPlayAsksForTheGateUntilTomorrow) {
    ParentSettings::SetDailyLimitMinutes(15);
    // 595 seconds played against a limit of 900. The notice is due with five minutes left, at 600,
    // so ten-second frames should bring it by the third.
    Played(0.0, 9.0 * 60.0 + 55.0);
    engine::Preferences::Save();
    Launch();
    // Ten seconds of the wall clock a frame.
    WallClock::SetRate(600.0);
    WallClock::Hold(Morning());
    auto* keeper = Find<PlayTimeKeeper>();
    ASSERT_NE(keeper, nullptr);
    Frames(1);
    EXPECT_FALSE(keeper->NoticeShown());
    Frames(2);
    ASSERT_TRUE(keeper->NoticeShown());
    EXPECT_TRUE(keeper->notice->activeSelf());
    EXPECT_FALSE(keeper->LimitReached());
    EXPECT_EQ(PreferenceFileText().find("2026-12-25=900"), std::string::npos);
    // The last 300 seconds take about 30 frames. The bound of 40 leaves some slack and keeps a
    // limit that never comes from looping forever.
    for (int frame = 0; frame < 40 && !keeper->LimitReached(); ++frame)
        Frames(1);
    ASSERT_TRUE(keeper->LimitReached());
    EXPECT_TRUE(keeper->restScreen->activeSelf());
    EXPECT_NE(keeper->restText->text.find("明天再来玩吧"), std::string::npos);
    // Saved at the limit: the play time and the player's position are on the disk.
    const std::string saved = PreferenceFileText();
    // Only the first digits are matched, because a ten-second frame can overshoot: 900 and 905
    // both fit.
    EXPECT_NE(saved.find("ParentPlayTime\t2026-12-25=90"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Playerworld2x"), std::string::npos);

    ASSERT_TRUE(ScriptedInput::PressObject("RestOk"));
    ASSERT_TRUE(RunUntilScene(GameScenes::menuName));
    Frames(2);
    auto* menu = Find<PlayButton>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->restNote->gameObject().activeSelf());
    // Drops the commands from the world scene, so that the list staying empty below speaks for the
    // press on Play alone.
    sent.clear();
    ASSERT_TRUE(ScriptedInput::PressObject("Play"));
    auto* gate = Find<ParentalGate>();
    EXPECT_TRUE(gate->IsOpen());
    // Enough frames for a scene change to show if Play had started one without waiting for the
    // gate.
    Frames(30);
    EXPECT_EQ(session->scenes().activeScene().name(), GameScenes::menuName);
    EXPECT_TRUE(menu->waiting);
    EXPECT_TRUE(sent.empty());
    // Tomorrow, play is free again.
    EXPECT_FALSE(ParentSettings::LimitReached(Morning() + 24h));
    // A grown-up lets play go on today: in the world, no limit again.
    gate->Choose(gate->RightChoice());
    ASSERT_TRUE(RunUntilScene(GameScenes::gameName));
    // Twenty frames add about 200 seconds to a day already past its 900, and the keeper must still
    // report no limit.
    Frames(20);
    EXPECT_FALSE(Find<PlayTimeKeeper>()->LimitReached());
}

TEST_F(ParentCornerTest, WithTheDefaultsNothingStopsPlayAndTheOffersStay) {
    Launch();
    WallClock::SetRate(600.0);
    WallClock::Hold(Morning());
    Frames(60); // ten minutes
    auto* keeper = Find<PlayTimeKeeper>();
    // 60 frames of ten seconds make 600, with two frames of tolerance.
    EXPECT_NEAR(keeper->log().Today(), 600.0, 20.0);
    EXPECT_FALSE(keeper->NoticeShown());
    EXPECT_FALSE(keeper->LimitReached());
    EXPECT_TRUE(OfferButton()->activeSelf());
    // Reading a setting that was never chosen must not write its default into the store.
    EXPECT_FALSE(engine::Preferences::HasKey(ParentSettings::dailyLimitKey));
    EXPECT_FALSE(engine::Preferences::HasKey(ParentSettings::hideVideosKey));
}
