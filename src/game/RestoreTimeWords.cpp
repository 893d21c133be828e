/*
 * Puts the time of a restore point into words, choosing the form by how many local calendar days
 * lie between it and now.
 */
#include "game/RestoreTimeWords.h"

#include "persistence/RestorePruning.h"

#include <fmt/format.h>

#include <ctime>

namespace RestoreTimeWords {
namespace {

std::tm Local(std::int64_t time) {
    std::time_t moment = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&moment, &local);
    return local;
}

} // namespace

std::string Describe(std::int64_t time, std::int64_t now) {
    const std::tm at = Local(time);
    const std::string clock = fmt::format("{:02}:{:02}", at.tm_hour, at.tm_min);
    // Calendar days, not spans of 24 hours: 23:50 seen at 00:10 gives 1 and reads as yesterday.
    const std::int64_t daysAgo = RestorePruning::LocalDay(now) - RestorePruning::LocalDay(time);
    if (daysAgo == 0)
        return "今天 " + clock;
    if (daysAgo == 1)
        return "昨天 " + clock;
    if (daysAgo == 2)
        return "前天 " + clock;
    if (at.tm_year == Local(now).tm_year)
        return fmt::format("{}月{}日 {}", at.tm_mon + 1, at.tm_mday, clock);
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 11 become 2025 and 12.
    return fmt::format("{}年{}月{}日", at.tm_year + 1900, at.tm_mon + 1, at.tm_mday);
}

} // namespace RestoreTimeWords
