#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The date and time of day as the game sees it: the system clock, shifted by a settable offset
// (a playtest that needs a day to pass), run fast (a playtest that needs an hour of play to
// pass), or held at a fixed moment (tests). Everything in the game that waits for real days or
// counts real minutes reads this one clock.
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    static void SetOffset(std::chrono::seconds offset);
    static std::chrono::seconds Offset();
    // From now on the clock runs `rate` times as fast as the game's frames: it starts where it
    // stands (the system clock, or the held moment) and moves with the frame loop's unscaled time,
    // so a run whose frames are a fixed step (headless, scripted) sees the same clock on any
    // machine. Nothing (the default) follows the system clock itself.
    static void SetRate(std::optional<double> rate);
    static std::optional<double> Rate();
    // Holds the clock at `moment` (the offset still applies); nothing lets it run again. With a
    // rate set, the clock jumps to `moment` and runs on from there.
    static void Hold(std::optional<TimePoint> moment);
    static void Reset();

    // One fixed text form, the same under every locale and time zone: UTC in ISO 8601 to the
    // second, "2026-12-25T09:35:00Z".
    static std::string Format(TimePoint moment);
    // The moment a Format text names; nothing for any other text (or an impossible date).
    static std::optional<TimePoint> Parse(std::string_view text);
};

} // namespace engine
