#pragma once

#include "engine/core/Component.h"

#include <string_view>

class CloudController;
class DayNightCycle;

// Starts the world's sky somewhere other than the morning of a new day, for looking at it: once
// the loading overlay has gone, the day cycle is run ahead to the middle of its first dusk or
// into its night hold.
class SkyStart : public engine::Component {
public:
    enum class Target { None, Dusk, Night };

    DayNightCycle* cycle = nullptr;
    Target target = Target::None;

    // "dusk" and "night"; anything else is None.
    static Target TargetFor(std::string_view word);
    // Every cloud of the field, from the start, a rain cloud.
    static void Storm(CloudController& clouds);
    // Runs the cycle in small steps until it reaches the target; false if it never did.
    static bool RunTo(DayNightCycle& cycle, Target target);

    void Update() override;

private:
    bool done_ = false;
};
