#pragma once

#include "engine/core/Component.h"

class LoadChunks;
class DayNightCycle;

// Drives the world scene's per-frame work in the game's order until the game manager takes this
// over: the day cycle's start once, then every frame chunk streaming first and the day cycle
// last, and late in the frame the fire clock.
class WorldDriver : public engine::Component {
public:
    LoadChunks* loadChunks = nullptr;
    DayNightCycle* dayNightCycle = nullptr;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
};
