#pragma once

#include "game/parent/PlayTimeLog.h"

#include <array>
#include <optional>
#include <string_view>

// What a parent chose in the parent's corner, and the play time it is held against, in the
// preference store under keys of their own. A stored value the game never writes (a hand edit,
// damage) reads as "off", with one warning per value.
namespace ParentSettings {

inline constexpr std::string_view dailyLimitKey = "ParentDailyLimit";
inline constexpr std::string_view hideVideosKey = "ParentHideVideos";
inline constexpr std::string_view playTimeKey = "ParentPlayTime";
inline constexpr std::string_view gateLockedKey = "ParentGateLockedAt";
// Minutes a day; 0 is no limit.
inline constexpr std::array<int, 5> limitChoices{0, 15, 30, 60, 90};

int DailyLimitMinutes();
void SetDailyLimitMinutes(int minutes);
bool VideosHidden();
void SetVideosHidden(bool hidden);

// The stored play time, brought to the clock's day. Unreadable text starts afresh, with a
// warning.
PlayTimeLog LoadPlayTime(PlayTimeLog::TimePoint now);
void StorePlayTime(const PlayTimeLog& log);

// Today's play time has reached the daily limit, and no grown-up has let play go on today.
bool LimitReached(PlayTimeLog::TimePoint now);
// A grown-up passed the gate at 开始游戏: the limit rests until the next day (in this run).
void WaiveLimitToday(PlayTimeLog::TimePoint now);
bool LimitWaived(PlayTimeLog::TimePoint now);
// The same for a day of a log already at hand.
bool LimitWaivedOn(std::optional<int> day);
// Forgets the waiver (tests; a new run forgets it by itself).
void ResetWaiver();

} // namespace ParentSettings
