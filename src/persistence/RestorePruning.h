#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Which restore points to keep: the `keepLatest` newest, and the newest of each of the last
// `keepDays` calendar days (today and the days before it, in local time); never the newest one
// or the one named `protectedId` (a point being restored). Points come newest first.
namespace RestorePruning {

inline constexpr int keepLatest = 10;
inline constexpr int keepDays = 7;

struct Entry {
    std::string id;
    std::int64_t time = 0; // seconds since the epoch
};

// The local calendar day of a moment, as a count of days (consecutive days differ by one).
std::int64_t LocalDay(std::int64_t time);
// The ids to remove, oldest last.
std::vector<std::string> ToRemove(std::span<const Entry> newestFirst, std::int64_t now,
                                  const std::string& protectedId = {});

} // namespace RestorePruning
