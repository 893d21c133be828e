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

// A preference store of the test's own, the wall clock held at a known local moment (the time
// zone is fixed, so local midnight is where the test says), and no gate tries or waiver left
// over from another test.
class ParentTest : public ::testing::Test {
protected:
    // 2026-12-25 09:00:00 local time, in the fixed zone UTC+8.
    static constexpr const char* zone = "CST-8";
    static engine::WallClock::TimePoint Morning() {
        using namespace std::chrono;
        return sys_days(year(2026) / 12 / 25) + hours(1);
    }

    void SetUp() override {
        const char* old = std::getenv("TZ");
        oldZone_ = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("TZ", zone, 1);
        ::tzset();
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
        if (oldZone_)
            ::setenv("TZ", oldZone_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    static void HoldAt(engine::WallClock::TimePoint moment) { engine::WallClock::Hold(moment); }

    std::filesystem::path folder_;
    std::optional<std::string> oldZone_;
};
