/*
 * Turns wall-clock moments into local calendar days and keeps the seconds played in a map keyed by
 * day number. Reach sets the current day; Add, Today and LastDays work on that day, so a fresh log
 * records nothing until Reach has run. Text writes the map out and Parse rebuilds it with the
 * latest day as the current one, losing fractions of a second on the way.
 */
#include "game/parent/PlayTimeLog.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>

namespace {

// More than a day of seconds on one day is no play time the game ever wrote.
constexpr double kMostSecondsInADay = 2.0 * 86400.0;

// localtime_r fills the caller's own struct, so no static buffer is shared between calls.
std::tm LocalTime(PlayTimeLog::TimePoint moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

std::optional<int> ParseDayText(std::string_view text) {
    using namespace std::chrono;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    int y = 0, m = 0, d = 0;
    // The digits are checked first because from_chars would take a minus sign; at most four digits
    // fit an int, so its result needs no check.
    auto number = [&text](std::size_t at, std::size_t count, int& value) {
        for (std::size_t i = at; i < at + count; ++i)
            if (text[i] < '0' || text[i] > '9')
                return false;
        std::from_chars(text.data() + at, text.data() + at + count, value);
        return true;
    };
    if (!number(0, 4, y) || !number(5, 2, m) || !number(8, 2, d))
        return std::nullopt;
    const year_month_day date{year(y), month(static_cast<unsigned>(m)),
                              day(static_cast<unsigned>(d))};
    // Digits alone do not make a date: "2026-02-30" gets this far and is refused here.
    if (!date.ok())
        return std::nullopt;
    return static_cast<int>(sys_days(date).time_since_epoch().count());
}

} // namespace

int PlayTimeLog::LocalDay(TimePoint moment) {
    using namespace std::chrono;
    const std::tm local = LocalTime(moment);
    // tm_year counts from 1900 and tm_mon from 0. The local date is then counted as a plain
    // calendar date, so neighbouring days differ by exactly 1 even when one lasts 23 or 25 hours.
    const year_month_day date{year(local.tm_year + 1900),
                              month(static_cast<unsigned>(local.tm_mon + 1)),
                              day(static_cast<unsigned>(local.tm_mday))};
    return static_cast<int>(sys_days(date).time_since_epoch().count());
}

std::chrono::seconds PlayTimeLog::UntilLocalMidnight(TimePoint moment) {
    std::tm next = LocalTime(moment);
    // mktime normalises the overflow, so 32 December becomes 1 January.
    next.tm_mday += 1;
    next.tm_hour = 0;
    next.tm_min = 0;
    next.tm_sec = 0;
    // -1 makes mktime work out daylight saving for that midnight instead of reusing the moment's
    // own flag.
    next.tm_isdst = -1;
    const std::time_t midnight = std::mktime(&next);
    const std::time_t now = std::chrono::system_clock::to_time_t(moment);
    return std::chrono::seconds(std::max<std::time_t>(0, midnight - now));
}

std::string PlayTimeLog::DayText(int day) {
    using namespace std::chrono;
    const year_month_day date{sys_days(days(day))};
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

// The added 7 keeps days before 1970 in range: day -1 gives (-1 + 7 + 4) % 7 = 3, a Wednesday.
int PlayTimeLog::Weekday(int day) {
    // 1970-01-01 was a Thursday.
    return ((day % 7) + 7 + 4) % 7;
}

bool PlayTimeLog::Reach(TimePoint now) {
    const int day = LocalDay(now);
    if (current_ == day)
        return false;
    if (current_ && day < *current_) {
        // Read before the erase, which removes the entry Today looks up. Going back from day 100
        // with 1800 s to day 98 with 600 s drops days 99 and 100 and leaves 1800 s on day 98.
        const double carried = Today();
        days_.erase(days_.upper_bound(day), days_.end());
        days_[day] = std::max(days_[day], carried);
    }
    current_ = day;
    // Leaves a total already stored for the day as it is.
    days_.try_emplace(day, 0.0);
    Prune();
    return true;
}

void PlayTimeLog::Add(double seconds) {
    // Written as a negation so that NaN is refused too.
    if (!current_ || !(seconds > 0.0))
        return;
    double& today = days_[*current_];
    // The same cap as in Parse, so a total written by Text is not refused for its size.
    today = std::min(today + seconds, kMostSecondsInADay);
}

double PlayTimeLog::Today() const {
    if (!current_)
        return 0.0;
    auto found = days_.find(*current_);
    return found == days_.end() ? 0.0 : found->second;
}

std::array<double, PlayTimeLog::shownDays> PlayTimeLog::LastDays() const {
    std::array<double, shownDays> shown{};
    if (!current_)
        return shown;
    for (int i = 0; i < shownDays; ++i) {
        auto found = days_.find(*current_ - (shownDays - 1) + i);
        shown[static_cast<std::size_t>(i)] = found == days_.end() ? 0.0 : found->second;
    }
    return shown;
}

void PlayTimeLog::Prune() {
    // With day 100 current, keys below 94 go and seven days remain.
    if (current_)
        days_.erase(days_.begin(), days_.lower_bound(*current_ - (shownDays - 1)));
}

std::string PlayTimeLog::Text() const {
    std::string text;
    for (const auto& [day, seconds] : days_) {
        if (seconds < 1.0)
            continue;
        if (!text.empty())
            text += ',';
        text += fmt::format("{}={}", DayText(day), static_cast<long long>(std::floor(seconds)));
    }
    return text;
}

// One bad item refuses the whole text, while an empty text gives an empty log with no current day.
std::optional<PlayTimeLog> PlayTimeLog::Parse(std::string_view text) {
    PlayTimeLog log;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        // A comma with nothing after it would otherwise end the loop unnoticed.
        if (comma != std::string_view::npos && text.empty())
            return std::nullopt;
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos)
            return std::nullopt;
        const auto day = ParseDayText(item.substr(0, equals));
        const std::string_view number = item.substr(equals + 1);
        long long seconds = -1;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), seconds);
        if (!day || number.empty() || error != std::errc{} ||
            end != number.data() + number.size() || seconds < 0 ||
            static_cast<double>(seconds) > kMostSecondsInADay || log.days_.count(*day) != 0)
            return std::nullopt;
        log.days_[*day] = static_cast<double>(seconds);
        // Items may come in any order, so the latest day is tracked rather than the last one read.
        log.current_ = log.current_ ? std::max(*log.current_, *day) : *day;
    }
    log.Prune();
    return log;
}
