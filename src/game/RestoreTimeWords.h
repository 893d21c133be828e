#pragma once

#include <cstdint>
#include <string>

// When a restore point was made, in words a child's parent reads at a glance, in local time:
// "今天 14:05", "昨天 09:30", "前天 18:00", "12月3日 14:05" this year, "2025年12月3日" before it.
namespace RestoreTimeWords {

std::string Describe(std::int64_t time, std::int64_t now);

} // namespace RestoreTimeWords
