#pragma once

#include "engine/core/WallClock.h"

#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// Play time per local calendar day: what the parent's corner shows and the daily limit reads.
// The day only ever moves on with the clock; a clock set back to an earlier day carries the
// latest day's time with it, so turning the clock back never gives a fresh day.
class PlayTimeLog {
public:
    using TimePoint = engine::WallClock::TimePoint;
    static constexpr int shownDays = 7;

    // The local calendar day of a moment, as days since 1970-01-01.
    static int LocalDay(TimePoint moment);
    // Time from `moment` to the next local midnight.
    static std::chrono::seconds UntilLocalMidnight(TimePoint moment);
    // "2026-12-25".
    static std::string DayText(int day);
    // 0 for Sunday ... 6 for Saturday.
    static int Weekday(int day);

    // Brings the log to the clock's day; true when the day changed.
    bool Reach(TimePoint now);
    // Adds play to the current day (nothing before the first Reach).
    void Add(double seconds);
    double Today() const;
    std::optional<int> CurrentDay() const { return current_; }
    // The seconds of the last `shownDays` days, the oldest first and the current day last.
    std::array<double, shownDays> LastDays() const;

    // "2026-12-24=1800,2026-12-25=600": whole seconds per day, oldest first.
    std::string Text() const;
    // The log a Text names; nothing for any other text.
    static std::optional<PlayTimeLog> Parse(std::string_view text);

private:
    void Prune();

    std::map<int, double> days_;
    std::optional<int> current_;
};
