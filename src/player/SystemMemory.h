#pragma once

#include <optional>
#include <string_view>

// The device's memory, which picks the first graphics quality.
namespace SystemMemory {

// Megabytes of main memory the operating system reports; nothing when it cannot be read.
std::optional<int> SystemMemorySize();
// The MemTotal line of a /proc/meminfo text, in megabytes.
std::optional<int> ParseMemInfo(std::string_view text);

} // namespace SystemMemory
