/*
 * Fast-forwards the day cycle at most once, stepping it in a loop within a single Update until
 * Reached accepts its state. TargetFor turns a word into the target, and Storm separately swaps
 * the cloud prefabs.
 */
#include "generation/SkyStart.h"

#include "engine/core/Log.h"
#include "game/Loading.h"
#include "generation/CloudController.h"
#include "generation/DayNightCycle.h"

namespace {

bool Reached(const DayNightCycle& cycle, SkyStart::Target target) {
    if (target == SkyStart::Target::Dusk)
        return cycle.time >= cycle.dayTransitionTime * 0.5f;
    // A few seconds into the night hold.
    return cycle.nightDelay && cycle.delayCount >= 5.0f;
}

} // namespace

SkyStart::Target SkyStart::TargetFor(std::string_view word) {
    if (word == "dusk")
        return Target::Dusk;
    if (word == "night")
        return Target::Night;
    return Target::None;
}

void SkyStart::Storm(CloudController& clouds) {
    clouds.CloudPrefabs = clouds.RainCloudPrefabs;
}

bool SkyStart::RunTo(DayNightCycle& cycle, Target target) {
    constexpr float step = 0.05f;
    // A whole cycle is 190 seconds; two are plenty to reach any point of it.
    for (float run = 0.0f; run < 400.0f; run += step) {
        // Tested before stepping, so a cycle already at the target is left as it is.
        if (Reached(cycle, target))
            return true;
        cycle.OnUpdate(step);
    }
    return false;
}

void SkyStart::Update() {
    // Returning here leaves done_ unset, so later frames try again once the overlay is gone and a
    // cycle is set.
    if (done_ || Loading::Showing || !cycle || target == Target::None)
        return;
    // Set before the run, so a failed one is not repeated every frame.
    done_ = true;
    if (RunTo(*cycle, target))
        engine::log::Info("sky", "the day cycle was run ahead to {} (blend {:.2f})",
                          target == Target::Dusk ? "dusk" : "night", cycle->prevLerp);
    else
        engine::log::Warning("sky", "the day cycle never reached the asked sky");
}
