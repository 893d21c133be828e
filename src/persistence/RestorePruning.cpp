/*
 * Decides which restore points to drop by turning their times into local day numbers and walking
 * them once from newest to oldest; it touches no files.
 */
#include "persistence/RestorePruning.h"

#include <ctime>
#include <set>

namespace RestorePruning {
namespace {

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // January and February count as the end of the previous year, which puts the leap day last.
    // 1970-01-01 becomes day 306 of year 1969: era 4, day 135080 of it, and 584388 + 135080 -
    // 719468 = 0.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

} // namespace

std::int64_t LocalDay(std::int64_t time) {
    std::time_t moment = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&moment, &local);
    return DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                         static_cast<unsigned>(local.tm_mday));
}

std::vector<std::string> ToRemove(std::span<const Entry> newestFirst, std::int64_t now,
                                  const std::string& protectedId) {
    const std::int64_t today = LocalDay(now);
    std::set<std::int64_t> daysKept;
    std::vector<std::string> remove;
    for (std::size_t i = 0; i < newestFirst.size(); ++i) {
        const Entry& entry = newestFirst[i];
        const std::int64_t day = LocalDay(entry.time);
        // Newest first, so the first point met on a day is that day's newest.
        const bool dayOfWeek = today - day >= 0 && today - day < keepDays;
        // Points kept by count claim their day too: with twelve unprotected points all from today,
        // the first claims the day, ten stay and the last two go.
        const bool firstOfDay = dayOfWeek && daysKept.insert(day).second;
        const bool keep = i < static_cast<std::size_t>(keepLatest) || firstOfDay ||
                          (!protectedId.empty() && entry.id == protectedId);
        if (!keep)
            remove.push_back(entry.id);
    }
    return remove;
}

} // namespace RestorePruning
