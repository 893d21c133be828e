/*
 * Works out the time on each call instead of storing it. Base picks the source, a set rate before
 * a held moment before the system clock, and Now adds the offset. The setters only change the
 * file-level state these two read, so a change shows at the next call. Format and Parse use none
 * of that state.
 */
#include "engine/core/WallClock.h"

#include "engine/core/Time.h"

#include <fmt/format.h>

#include <charconv>
#include <ctime>

namespace engine {
namespace {

std::chrono::seconds offset_{0};
std::optional<WallClock::TimePoint> held_;
std::optional<double> rate_;
WallClock::TimePoint rateStart_;
double rateFrameStart_ = 0.0;

// Needs rate_ to be set. With a rate of 60, two seconds of unscaled frame time put the clock 120
// seconds past rateStart_.
WallClock::TimePoint RunningAtRate() {
    const double elapsed = (Time::unscaledTime() - rateFrameStart_) * *rate_;
    return rateStart_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                            std::chrono::duration<double>(elapsed));
}

// The clock before the offset.
WallClock::TimePoint Base() {
    if (rate_)
        return RunningAtRate();
    return held_ ? *held_ : std::chrono::system_clock::now();
}

bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    if (at + count > text.size())
        return false;
    // from_chars alone would accept a leading minus and stop quietly at the first other character,
    // so "-1" or "1x" has to be refused here.
    for (std::size_t i = at; i < at + count; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    std::from_chars(text.data() + at, text.data() + at + count, value);
    return true;
}

} // namespace

WallClock::TimePoint WallClock::Now() {
    return Base() + offset_;
}

void WallClock::SetOffset(std::chrono::seconds offset) {
    offset_ = offset;
}

std::chrono::seconds WallClock::Offset() {
    return offset_;
}

void WallClock::SetRate(std::optional<double> rate) {
    // Taken before rate_ changes: Base still answers by the old rate, so going from one rate to
    // another carries on without a jump.
    rateStart_ = Base();
    rateFrameStart_ = Time::unscaledTime();
    rate_ = rate;
}

std::optional<double> WallClock::Rate() {
    return rate_;
}

void WallClock::Hold(std::optional<TimePoint> moment) {
    // Stored even while a rate runs, and read again once the rate is cleared.
    held_ = moment;
    // A running clock jumps to the moment and runs on from there.
    if (rate_ && moment) {
        rateStart_ = *moment;
        rateFrameStart_ = Time::unscaledTime();
    }
}

void WallClock::Reset() {
    offset_ = std::chrono::seconds(0);
    held_.reset();
    rate_.reset();
}

std::string WallClock::Format(TimePoint moment) {
    using namespace std::chrono;
    // floor rounds towards the past, so one second before 1970 falls on 1969-12-31 at 23:59:59 and
    // the time of day is never negative.
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss<seconds> time{floor<seconds>(moment - day)};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       time.hours().count(), time.minutes().count(), time.seconds().count());
}

std::optional<WallClock::TimePoint> WallClock::Parse(std::string_view text) {
    using namespace std::chrono;
    // "YYYY-MM-DDTHH:MM:SSZ"
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) || !Digits(text, 8, 2, d) ||
        !Digits(text, 11, 2, h) || !Digits(text, 14, 2, mi) || !Digits(text, 17, 2, s))
        return std::nullopt;
    const year_month_day date{year(y), month(static_cast<unsigned>(mo)),
                              day(static_cast<unsigned>(d))};
    // Only upper limits are needed, as Digits lets no minus through. ok() refuses dates such as
    // February 30.
    if (!date.ok() || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return sys_days(date) + hours(h) + minutes(mi) + seconds(s);
}

} // namespace engine
