#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The date and time of day as the game sees it: the system clock, shifted by a settable offset
// (a playtest that needs a day to pass), or held at a fixed moment (tests). Everything in the
// game that waits for real days reads this one clock.
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    static void SetOffset(std::chrono::seconds offset);
    static std::chrono::seconds Offset();
    // Holds the clock at `moment` (the offset still applies); nothing lets it run again.
    static void Hold(std::optional<TimePoint> moment);
    static void Reset();

    // One fixed text form, the same under every locale and time zone: UTC in ISO 8601 to the
    // second, "2026-12-25T09:35:00Z".
    static std::string Format(TimePoint moment);
    // The moment a Format text names; nothing for any other text (or an impossible date).
    static std::optional<TimePoint> Parse(std::string_view text);
};

} // namespace engine
