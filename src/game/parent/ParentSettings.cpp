/*
 * Keeps the parent's choices and the play time in the preference store and checks each value as it
 * is read. The choices are not cached, so a change counts from the next call. LimitReached brings
 * together the stored limit, the waiver and today's time from the stored log. Only the waiver and
 * the list of warnings already given live in memory, and both end with the run.
 */
#include "game/parent/ParentSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <string>

namespace ParentSettings {
namespace {

constexpr const char* kLog = "parent";
// The log's day on which a grown-up lifted the limit, or empty. It is compared with the current
// day, so it lapses when the day changes without being cleared.
std::optional<int> waivedDay;

// Warns once for each damaged text of a key, not every time it is read.
void WarnDamaged(std::string_view key, const std::string& shown, const char* fallback) {
    // Holds the last damaged text per key: a different damaged text warns again. The transparent
    // comparator lets find take a string_view without building a string.
    static std::map<std::string, std::string, std::less<>> warned;
    auto found = warned.find(key);
    if (found != warned.end() && found->second == shown)
        return;
    warned[std::string(key)] = shown;
    engine::log::Warning(kLog, "the stored \"{}\" ({}) is not a value the game writes; {}", key,
                         shown, fallback);
}

// The stored integer, or nothing with a warning when the key holds something else.
std::optional<int> StoredInt(std::string_view key, const char* fallback) {
    // A key never written is no damage: it gives 0, which both callers read as "off", without a
    // warning.
    if (!engine::Preferences::HasKey(key))
        return 0;
    // INT_MIN stands for "not an integer" here, so it can never be used as a real setting.
    const int value = engine::Preferences::GetInt(key, INT_MIN);
    if (value == INT_MIN) {
        WarnDamaged(
            key, fmt::format("\"{}\"", engine::Preferences::GetString(key, "not a whole number")),
            fallback);
        return std::nullopt;
    }
    return value;
}

} // namespace

int DailyLimitMinutes() {
    const auto stored = StoredInt(dailyLimitKey, "no daily limit");
    if (!stored)
        return 0;
    // A whole number can still be wrong: 45 is not among the choices, so it reads as no limit.
    if (std::find(limitChoices.begin(), limitChoices.end(), *stored) == limitChoices.end()) {
        WarnDamaged(dailyLimitKey, std::to_string(*stored), "no daily limit");
        return 0;
    }
    return *stored;
}

void SetDailyLimitMinutes(int minutes) {
    if (std::find(limitChoices.begin(), limitChoices.end(), minutes) == limitChoices.end())
        minutes = 0;
    engine::Preferences::SetInt(dailyLimitKey, minutes);
    engine::log::Info(kLog, "daily limit: {}",
                      minutes == 0 ? std::string("off") : std::to_string(minutes) + " minutes");
}

bool VideosHidden() {
    const auto stored = StoredInt(hideVideosKey, "the reward-video offers stay shown");
    if (!stored)
        return false;
    if (*stored != 0 && *stored != 1) {
        WarnDamaged(hideVideosKey, std::to_string(*stored), "the reward-video offers stay shown");
        return false;
    }
    return *stored == 1;
}

void SetVideosHidden(bool hidden) {
    engine::Preferences::SetInt(hideVideosKey, hidden ? 1 : 0);
    engine::log::Info(kLog, "reward-video offers {}", hidden ? "hidden" : "shown");
}

PlayTimeLog LoadPlayTime(PlayTimeLog::TimePoint now) {
    const std::string text = engine::Preferences::GetString(playTimeKey, "");
    std::optional<PlayTimeLog> log = PlayTimeLog::Parse(text);
    if (!log) {
        WarnDamaged(playTimeKey, "\"" + text + "\"", "play time starts afresh");
        log.emplace();
    }
    // Brings the log to the day of `now` before a caller reads Today(), so that an earlier day's
    // time is not held against the limit. The result is not written back here.
    log->Reach(now);
    return *log;
}

void StorePlayTime(const PlayTimeLog& log) {
    engine::Preferences::SetString(playTimeKey, log.Text());
}

bool LimitReached(PlayTimeLog::TimePoint now) {
    const int limit = DailyLimitMinutes();
    if (limit == 0 || LimitWaived(now))
        return false;
    // The limit is in minutes and the log in seconds: a limit of 30 is reached at exactly 1800.
    return LoadPlayTime(now).Today() >= limit * 60.0;
}

void WaiveLimitToday(PlayTimeLog::TimePoint now) {
    // Takes the day from the log, not from the clock directly, because LimitWaivedOn compares it
    // with a log's day.
    waivedDay = LoadPlayTime(now).CurrentDay();
    engine::log::Info(kLog, "a grown-up let play go on today");
}

bool LimitWaived(PlayTimeLog::TimePoint now) {
    return waivedDay && LimitWaivedOn(LoadPlayTime(now).CurrentDay());
}

bool LimitWaivedOn(std::optional<int> day) {
    // Without the first test an empty day would equal an empty waiver and count as waived.
    return waivedDay && day == waivedDay;
}

void ResetWaiver() {
    waivedDay.reset();
}

} // namespace ParentSettings
