/*
 * Checks how the parent's settings are read from the preferences, above all when the stored value
 * is damaged, and how the wall clock moves with the frames. Values are put straight into the
 * preference store, past the setters, and the result is judged by what the getters return and by
 * whether the log file grew. The play time tests pass the moment in as an argument, so the held
 * clock need not move. The last test needs an engine, because it is the frames that drive the
 * clock.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ParentFixture.h"

#include <fstream>
#include <sstream>
#include <variant>

namespace {

using namespace std::chrono_literals;
using Stored = std::variant<std::monostate, int, float, std::string>;

class ParentSettingsTest : public ParentTest {
protected:
    void SetUp() override {
        ParentTest::SetUp();
        // Opened after the base set-up, which chooses the folder, and closed before the base
        // tear-down, which deletes it.
        engine::log::OpenFile(folder_ / "test.log");
    }
    void TearDown() override {
        engine::log::CloseFile();
        ParentTest::TearDown();
    }
    static void Store(std::string_view key, const Stored& value) {
        // Deleting first means that an empty variant leaves the key missing, and that no value of
        // another type stays behind.
        engine::Preferences::DeleteKey(key);
        if (const int* i = std::get_if<int>(&value))
            engine::Preferences::SetInt(key, *i);
        else if (const float* f = std::get_if<float>(&value))
            engine::Preferences::SetFloat(key, *f);
        else if (const std::string* s = std::get_if<std::string>(&value))
            engine::Preferences::SetString(key, *s);
    }
    std::string LogText() const {
        // Closing the log puts its lines on the disk before they are read. The tests compare sizes
        // between calls, so they rely on the reopened file keeping its earlier text.
        engine::log::CloseFile();
        std::ifstream in(folder_ / "test.log");
        std::stringstream text;
        text << in.rdbuf();
        engine::log::OpenFile(folder_ / "test.log");
        return text.str();
    }
};

} // namespace

TEST_F(ParentSettingsTest, StoredValuesTheGameNeverWritesReadAsOffWithAWarning) {
    struct Case {
        Stored limit;
        int minutes;
        bool warned;
    };
    // A missing value and a stored 0 both mean no limit and are no damage. 45 and -15 are whole
    // numbers but no valid limit, and 15.0f and "30" have the wrong type, so those four read as 0
    // with a warning.
    const Case limits[] = {{std::monostate{}, 0, false},
                           {0, 0, false},
                           {15, 15, false},
                           {90, 90, false},
                           {45, 0, true},
                           {-15, 0, true},
                           {15.0f, 0, true},
                           {std::string("30"), 0, true}};
    for (const Case& c : limits) {
        Store(ParentSettings::dailyLimitKey, c.limit);
        // Measured after the value is stored, so that only the read below can account for growth.
        const auto before = LogText().size();
        EXPECT_EQ(ParentSettings::DailyLimitMinutes(), c.minutes);
        EXPECT_EQ(LogText().size() > before, c.warned) << c.minutes;
    }
    // Only the whole number 1 hides the videos. Anything else leaves them showing, even 2, 1.0f or
    // a text.
    const std::pair<Stored, bool> hides[] = {
        {std::monostate{}, false},  {1, true}, {0, false}, {2, false}, {1.0f, false},
        {std::string("yes"), false}};
    for (const auto& [stored, hidden] : hides) {
        Store(ParentSettings::hideVideosKey, stored);
        EXPECT_EQ(ParentSettings::VideosHidden(), hidden);
    }
    // One warning per damaged value, not one per read.
    Store(ParentSettings::hideVideosKey, 7);
    ParentSettings::VideosHidden();
    const auto once = LogText().size();
    ParentSettings::VideosHidden();
    EXPECT_EQ(LogText().size(), once);
    EXPECT_NE(LogText().find("ParentHideVideos"), std::string::npos);
}

TEST_F(ParentSettingsTest, DamagedPlayTimeStartsAfreshAndTheLimitFollowsTheStoredDay) {
    engine::Preferences::SetString(ParentSettings::playTimeKey, "2026-12-25=lots");
    EXPECT_DOUBLE_EQ(ParentSettings::LoadPlayTime(Morning()).Today(), 0.0);
    EXPECT_NE(LogText().find("play time starts afresh"), std::string::npos);

    ParentSettings::SetDailyLimitMinutes(30);
    // 1800 seconds are exactly 30 minutes, so the limit counts as reached at the very second, not
    // after it.
    engine::Preferences::SetString(ParentSettings::playTimeKey, "2026-12-25=1800");
    EXPECT_TRUE(ParentSettings::LimitReached(Morning()));
    // Set back to the day before: still used up. The next day: free.
    EXPECT_TRUE(ParentSettings::LimitReached(Morning() - 24h));
    EXPECT_FALSE(ParentSettings::LimitReached(Morning() + 24h));
    // The stored 1800 seconds stay as they are; the waiver alone turns the answer round.
    ParentSettings::WaiveLimitToday(Morning());
    EXPECT_FALSE(ParentSettings::LimitReached(Morning()));
}

TEST_F(ParentSettingsTest, TheClockRunsAtItsRateWithTheFrames) {
    engine::Engine session;
    // The base set-up holds the clock, so it is let go before the rate is tried.
    engine::WallClock::Hold(std::nullopt);
    engine::WallClock::SetOffset(2h);
    const auto start = engine::WallClock::Now();
    engine::WallClock::SetRate(60.0);
    for (int i = 0; i < 60; ++i)
        session.Frame(1.0f / 60.0f);
    // 60 frames of 1/60 second make one second, times 60 is a minute.
    EXPECT_NEAR(std::chrono::duration<double>(engine::WallClock::Now() - start).count(), 60.0, 1.0);
    // Held while running: it jumps there and runs on.
    engine::WallClock::Hold(Morning());
    for (int i = 0; i < 30; ++i)
        session.Frame(1.0f / 60.0f);
    // The two-hour offset still applies on top of the held moment, and 30 more frames add 30
    // seconds.
    EXPECT_NEAR(std::chrono::duration<double>(engine::WallClock::Now() - (Morning() + 2h)).count(),
                30.0, 0.5);
}
