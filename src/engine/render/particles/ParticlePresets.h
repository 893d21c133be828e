#pragma once

#include "engine/render/particles/ParticleSettings.h"

// The looks of the game's effects. Emitters need no particular rotation: everything that rises
// or falls does so through a velocity in the emitter's frame with y up.
namespace engine::ParticlePresets {

ParticleSettings Fire();
ParticleSettings Smoke();
ParticleSettings TorchFlame();
ParticleSettings FairySparkles();
ParticleSettings Fish();
ParticleSettings Seahorses();
ParticleSettings Hearts();           // no steady emission: a burst of hearts each time it plays
ParticleSettings DragonFireBreath(); // shoots along the emitter's forward (+z)
ParticleSettings FlightTrail();      // world space, left behind a moving emitter
ParticleSettings Rain();

} // namespace engine::ParticlePresets
