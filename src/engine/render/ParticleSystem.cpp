/*
 * Ties a particle simulation to its scene object, handing it the object's current world matrix
 * with each emission and step. Awake starts it if the settings ask for that, and LateUpdate
 * advances it by the frame's time.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

ParticleSystem::ParticleSystem(ParticleSettings settings, std::uint32_t seed)
    : simulation_(std::move(settings), seed) {}

ParticleSystem::~ParticleSystem() {
    // OnDisable may have removed the entry already; a second removal finds nothing.
    RenderRegistry<ParticleSystem>::Remove(this);
}

void ParticleSystem::Emit(int count) {
    simulation_.Emit(count, transform().localToWorldMatrix());
}

void ParticleSystem::Simulate(float seconds) {
    simulation_.Step(seconds, transform().localToWorldMatrix());
}

void ParticleSystem::Awake() {
    if (simulation_.settings().playOnAwake)
        simulation_.Play();
}

void ParticleSystem::OnEnable() {
    RenderRegistry<ParticleSystem>::Add(this);
}

void ParticleSystem::OnDisable() {
    RenderRegistry<ParticleSystem>::Remove(this);
}

void ParticleSystem::LateUpdate() {
    Simulate(Time::deltaTime());
}

} // namespace engine
