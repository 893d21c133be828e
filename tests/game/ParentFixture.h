#pragma once

#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/WallClock.h"
#include "game/parent/ParentSettings.h"
#include "game/parent/ParentalGate.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

// The parent tests' time zone, UTC+8 all year.
inline constexpr const char* parentTestZone = "CST-8";

// Pins the local time zone while it lives, so local midnight is where a test says.
class FixedZone {
public:
    explicit FixedZone(const char* zone) {
        const char* old = std::getenv("TZ");
        old_ = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~FixedZone() {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    FixedZone(const FixedZone&) = delete;
    FixedZone& operator=(const FixedZone&) = delete;

private:
    std::optional<std::string> old_;
};

// A preference store of the test's own, the wall clock held at a known local moment (the time
// zone is fixed, so local midnight is where the test says), and no gate tries or waiver left
// over from another test.
class ParentTest : public ::testing::Test {
protected:
    // 2026-12-25 09:00:00 local time, in the fixed zone UTC+8.
    static engine::WallClock::TimePoint Morning() {
        using namespace std::chrono;
        return sys_days(year(2026) / 12 / 25) + hours(1);
    }

    void SetUp() override {
        zone_.emplace(parentTestZone);
        folder_ = std::filesystem::temp_directory_path() /
                  ("hh-parent-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        engine::Paths::SetRoot(folder_);
        engine::Preferences::Reset();
        engine::WallClock::Reset();
        engine::WallClock::Hold(Morning());
        ParentalGate::ResetTries();
        ParentSettings::ResetWaiver();
    }
    void TearDown() override {
        ParentalGate::scriptAnswers = false;
        ParentSettings::ResetWaiver();
        engine::WallClock::Reset();
        engine::Preferences::Reset();
        engine::Paths::ResetToDefaults();
        std::filesystem::remove_all(folder_);
        zone_.reset();
    }
    static void HoldAt(engine::WallClock::TimePoint moment) { engine::WallClock::Hold(moment); }

    std::filesystem::path folder_;
    std::optional<FixedZone> zone_;
};
