/*
 * Copies /proc/meminfo into a string and scans it for the total; a missing file or line gives
 * nullopt, not a guess.
 */
#include "player/SystemMemory.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace SystemMemory {

std::optional<int> ParseMemInfo(std::string_view text) {
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("MemTotal:", 0) != 0)
            continue;
        // Skips the nine characters of the label.
        std::istringstream fields(line.substr(9));
        std::int64_t kilobytes = -1;
        std::string unit;
        fields >> kilobytes >> unit;
        // A malformed first match ends the search; later lines are not tried.
        if (!fields || kilobytes < 0 || unit != "kB")
            return std::nullopt;
        // Rounds down: 2047 kB gives 1.
        return static_cast<int>(kilobytes / 1024);
    }
    return std::nullopt;
}

std::optional<int> SystemMemorySize() {
    std::ifstream file("/proc/meminfo");
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return ParseMemInfo(text.str());
}

} // namespace SystemMemory
