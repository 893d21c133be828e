/*
 * Checks the counting of play time at two levels. The log tests work on PlayTimeLog alone and hand
 * it moments, to see how days begin, carry over and are stored as text. The keeper tests run
 * PlayTimeKeeper in a scene, where frames move the clock and the keeper fills its log, gives the
 * notice and ends play. Both depend on the fixed time zone, since a day begins at local midnight.
 * Seconds played earlier are stored before Launch, which builds the keeper.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/ParentFixture.h"
#include "game/parent/PlayTimeKeeper.h"
#include "game/parent/PlayTimeLog.h"

#include <optional>

namespace {

using namespace std::chrono_literals;
using engine::WallClock;

class PlayTimeLogTest : public ParentTest {};

// The keeper alone in a scene, its clock running 60 times as fast as the frames: a frame of
// 1/60 s is a second of play.
class PlayTimeKeeperTest : public ParentTest {
protected:
    // A new run over what the last one stored.
    void Launch() {
        // Written to the disk and then dropped from memory, so the new run has to read it back. A
        // test that launches twice ends the old session first, so that what quitting stores is
        // there to be saved.
        engine::Preferences::Save();
        engine::Preferences::Reset();
        session.reset();
        session.emplace();
        keeper = &PlayTimeKeeper::Build(session->scenes().activeScene(), nullptr, nullptr);
        WallClock::SetRate(60.0);
        // Held after the rate is set: the clock jumps to this moment and runs on from it.
        HoldAt(at);
        Frames(1);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            session->Frame(1.0f / 60.0f);
    }
    void TearDown() override {
        // Quitting stores the play time, so the session must end while the base fixture's
        // preferences and folder are still in place.
        session.reset();
        ParentTest::TearDown();
    }

    // Where the clock stands at the start of a run. A test changes it before Launch.
    WallClock::TimePoint at = Morning();
    std::optional<engine::Engine> session;
    // Belongs to the session's scene, so it is not to be used between the end of a session and the
    // next Launch.
    PlayTimeKeeper* keeper = nullptr;
};

} // namespace

TEST_F(PlayTimeLogTest, DaysFollowTheLocalCalendar) {
    // 23:59:59 local on the 25th is 15:59:59 UTC; the next second is the 26th.
    const auto lastSecond = Morning() + 15h - 1s;
    EXPECT_EQ(PlayTimeLog::DayText(PlayTimeLog::LocalDay(Morning())), "2026-12-25");
    EXPECT_EQ(PlayTimeLog::DayText(PlayTimeLog::LocalDay(lastSecond)), "2026-12-25");
    EXPECT_EQ(PlayTimeLog::DayText(PlayTimeLog::LocalDay(lastSecond + 1s)), "2026-12-26");
    EXPECT_EQ(PlayTimeLog::UntilLocalMidnight(Morning()), 15h);
    EXPECT_EQ(PlayTimeLog::UntilLocalMidnight(lastSecond), 1s);
    EXPECT_EQ(PlayTimeLog::Weekday(PlayTimeLog::LocalDay(Morning())), 5); // a Friday
}

TEST_F(PlayTimeLogTest, ANewDayStartsAfreshAndTheWeekKeepsTheDaysBefore) {
    PlayTimeLog log;
    // Reach returns true when it begins a day, as the first call on an empty log does, and false
    // when the moment lies in the day already being counted, as 23:00 does below.
    EXPECT_TRUE(log.Reach(Morning()));
    log.Add(600.0);
    EXPECT_FALSE(log.Reach(Morning() + 14h));
    log.Add(300.0);
    EXPECT_DOUBLE_EQ(log.Today(), 900.0);
    EXPECT_TRUE(log.Reach(Morning() + 15h)); // local midnight
    EXPECT_DOUBLE_EQ(log.Today(), 0.0);
    log.Add(60.0);
    const auto week = log.LastDays();
    // The week runs from oldest to newest, with today at index 6.
    EXPECT_DOUBLE_EQ(week[6], 60.0);
    EXPECT_DOUBLE_EQ(week[5], 900.0);
    EXPECT_DOUBLE_EQ(week[4], 0.0);
    // Eight days on, the 25th has left the week.
    log.Reach(Morning() + 24h * 8);
    for (double seconds : log.LastDays())
        EXPECT_DOUBLE_EQ(seconds, 0.0);
    EXPECT_EQ(log.Text().find("2026-12-25"), std::string::npos);
}

TEST_F(PlayTimeLogTest, AClockSetBackCarriesTheDaysTimeAndGivesNoFreshDay) {
    PlayTimeLog log;
    log.Reach(Morning() - 24h);
    log.Add(1200.0);
    log.Reach(Morning());
    log.Add(900.0);
    // Back to yesterday: today's 15 minutes come along, more than yesterday's 20 is kept.
    log.Reach(Morning() - 24h);
    // The larger of the two times is kept, not their sum: 1200 against the 900 brought along, not
    // 2100.
    EXPECT_DOUBLE_EQ(log.Today(), 1200.0);
    log.Reach(Morning() - 72h);
    EXPECT_DOUBLE_EQ(log.Today(), 1200.0);
    // The clock put right again: a later day than the log's is a new day.
    log.Reach(Morning());
    // Going forward does not bring back the 900 seconds this date had before the clock was set
    // back.
    EXPECT_DOUBLE_EQ(log.Today(), 0.0);
}

TEST_F(PlayTimeLogTest, TheStoredTextReadsBackAndDamagedTextIsRefused) {
    PlayTimeLog log;
    log.Reach(Morning() - 24h);
    log.Add(1800.4);
    log.Reach(Morning());
    log.Add(75.0);
    // Written oldest day first and in whole seconds, so 1800.4 becomes 1800.
    EXPECT_EQ(log.Text(), "2026-12-24=1800,2026-12-25=75");
    const auto back = PlayTimeLog::Parse(log.Text());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->CurrentDay(), log.CurrentDay());
    EXPECT_DOUBLE_EQ(back->Today(), 75.0);
    ASSERT_TRUE(PlayTimeLog::Parse(""));
    EXPECT_FALSE(PlayTimeLog::Parse("")->CurrentDay());
    // Among the refused: a day without a number, dates that don't exist, a minus sign, an
    // exponent, a trailing comma, the same day twice, more seconds than a day has, and a leading
    // blank. One bad entry refuses the whole text.
    for (const char* damaged : {"x", "2026-12-25", "2026-12-25=", "2026-13-01=5", "2026-02-30=5",
                                "2026-12-25=-1", "2026-12-25=1e3", "2026-12-25=5,",
                                "2026-12-25=5,2026-12-25=6", "2026-12-25=999999", " 2026-12-25=5"})
        EXPECT_FALSE(PlayTimeLog::Parse(damaged)) << damaged;
}

TEST_F(PlayTimeKeeperTest, CountsTheWallClockAndKeepsItAcrossARestart) {
    Launch();
    Frames(120);
    EXPECT_NEAR(keeper->log().Today(), 120.0, 2.0);
    session.reset(); // quitting stores the play time
    Launch();
    // The clock is back at 09:00, so the two minutes can only come from the store. The tolerance
    // covers the frame run by Launch and the rounding to whole seconds.
    EXPECT_NEAR(keeper->log().Today(), 120.0, 2.0);
    Frames(60);
    EXPECT_NEAR(keeper->log().Today(), 180.0, 2.0);
}

TEST_F(PlayTimeKeeperTest, ClockJumpsCountNothingBackAndAtMostAMinuteAhead) {
    Launch();
    Frames(10);
    const double before = keeper->log().Today();
    HoldAt(Morning() - 3h); // set back, the same day
    Frames(1);
    // The jump back takes nothing away and adds at most the one frame's own second.
    EXPECT_NEAR(keeper->log().Today(), before, 1.5);
    HoldAt(Morning() + 3h); // ahead: a sleeping device
    Frames(1);
    // The clock leapt six hours, from 06:00 to 12:00, but a single frame counts no more than the
    // keeper's cap. The 2.0 is slack for the frame itself.
    EXPECT_LE(keeper->log().Today(), before + PlayTimeKeeper::mostSecondsPerFrame + 2.0);
    // Set back to yesterday: still today's time, no fresh day.
    const double sofar = keeper->log().Today();
    HoldAt(Morning() - 24h);
    Frames(1);
    EXPECT_GE(keeper->log().Today(), sofar);
}

TEST_F(PlayTimeKeeperTest, StartsAfreshAtLocalMidnight) {
    at = Morning() + 15h - 30s; // 23:59:30 local
    Launch();
    Frames(20);
    EXPECT_NEAR(keeper->log().Today(), 20.0, 2.0);
    Frames(20);
    EXPECT_EQ(PlayTimeLog::DayText(*keeper->log().CurrentDay()), "2026-12-26");
    // 40 seconds from 23:59:30 put 30 on the 25th and about 10 on the 26th.
    EXPECT_LT(keeper->log().Today(), 15.0);
    EXPECT_NEAR(keeper->log().LastDays()[5], 30.0, 2.0);
}

TEST_F(PlayTimeKeeperTest, GivesTheNoticeFiveMinutesBeforeTheLimit) {
    ParentSettings::SetDailyLimitMinutes(15);
    PlayTimeLog played;
    played.Reach(Morning());
    // 590 seconds, with the notice due at 600 of the 900 allowed. Five frames reach about 596, and
    // ten more go past it.
    played.Add(9.0 * 60.0 + 50.0);
    ParentSettings::StorePlayTime(played);
    Launch();
    Frames(5);
    EXPECT_FALSE(keeper->NoticeShown());
    EXPECT_FALSE(keeper->notice->activeSelf());
    Frames(10);
    EXPECT_TRUE(keeper->NoticeShown());
    EXPECT_TRUE(keeper->notice->activeSelf());
    EXPECT_EQ(keeper->noticeText->text, "还可以玩 5 分钟，然后就该休息啦");
    EXPECT_FALSE(keeper->LimitReached());
    // It goes away by itself.
    Frames(static_cast<int>(PlayTimeKeeper::noticeShownFor * 60.0f) + 5);
    EXPECT_FALSE(keeper->notice->activeSelf());
}

TEST_F(PlayTimeKeeperTest, WithNoLimitNothingEverStopsPlay) {
    PlayTimeLog played;
    played.Reach(Morning());
    // Five hours are far beyond the limits used in these tests, but with none stored the time is
    // only counted.
    played.Add(5.0 * 3600.0);
    ParentSettings::StorePlayTime(played);
    Launch();
    Frames(30);
    EXPECT_FALSE(keeper->NoticeShown());
    EXPECT_FALSE(keeper->LimitReached());
    EXPECT_FALSE(keeper->restScreen->activeSelf());
}
