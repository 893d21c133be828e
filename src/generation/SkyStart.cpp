#include "generation/SkyStart.h"

#include "engine/core/Log.h"
#include "generation/CloudController.h"
#include "generation/DayNightCycle.h"

#include <string_view>

float SkyStart::SecondsFor(const char* word) {
    // The first update starts the 120-second day hold; dusk then runs 20 seconds.
    const std::string_view w(word);
    if (w == "dusk")
        return 130.0f;
    if (w == "night")
        return 150.0f;
    return 0.0f;
}

void SkyStart::Storm(CloudController& clouds) {
    clouds.CloudPrefabs = clouds.RainCloudPrefabs;
}

void SkyStart::Update() {
    if (++frames_ != 2 || !cycle || secondsAhead <= 0.0f)
        return;
    constexpr float step = 0.05f;
    for (float t = 0.0f; t < secondsAhead; t += step)
        cycle->OnUpdate(step);
    engine::log::Info("sky", "the day cycle starts {:.0f} s ahead (blend {:.2f})", secondsAhead,
                      cycle->prevLerp);
}
