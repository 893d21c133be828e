#pragma once

#include "engine/core/Component.h"

class CloudController;
class DayNightCycle;

// Starts the world's sky somewhere other than the morning of a new day, for looking at it: the
// day cycle is run ahead once, in its second frame (after the game manager started it).
class SkyStart : public engine::Component {
public:
    DayNightCycle* cycle = nullptr;
    float secondsAhead = 0.0f;

    // Seconds of the cycle for "dusk" (the middle of the first dusk) and "night" (well inside the
    // night hold); 0 for any other word.
    static float SecondsFor(const char* word);
    // Every cloud of the field, from the start, a rain cloud.
    static void Storm(CloudController& clouds);

    void Update() override;

private:
    int frames_ = 0;
};
