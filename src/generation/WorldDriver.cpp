/*
 * Passes the engine's frame callbacks on to chunk streaming, the day cycle and the fire clock; the
 * first two are skipped when their pointers are not set.
 */
#include "generation/WorldDriver.h"

#include "blocks/BlockFire.h"
#include "engine/core/Time.h"
#include "generation/DayNightCycle.h"
#include "generation/LoadChunks.h"

void WorldDriver::Start() {
    if (dayNightCycle)
        dayNightCycle->OnStart();
}

void WorldDriver::Update() {
    const float dt = engine::Time::deltaTime();
    if (loadChunks)
        loadChunks->OnUpdate(dt);
    if (dayNightCycle)
        dayNightCycle->OnUpdate(dt);
}

void WorldDriver::LateUpdate() {
    BlockFire::OnUpdate(engine::Time::deltaTime());
}
